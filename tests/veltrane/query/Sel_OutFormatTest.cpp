// The output-format choice: its buttons, its title bar, and the hidden third option.
#include "veltrane/query/Sel_OutFormat.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QRadioButton>

using namespace query;

TEST(Sel_OutFormatTest, ButtonsAndTitleBarGiveTheFormat) {
  const struct {
    int option;  // -1: closed by the title bar
    int button;
    OutFormat format;
  } cases[] = {{0, 0, OutFormat::TextLines},
               {1, 0, OutFormat::Submission},
               {2, 0, OutFormat::Database},
               {1, 1, OutFormat::Cancelled},
               {1, -1, OutFormat::TextLines}};
  for (const auto& c : cases) {
    Sel_OutFormat dialog;
    EXPECT_TRUE(dialog.Option1(0)->isChecked());  // every opening starts on the first option
    dialog.Option1(c.option)->setChecked(true);
    if (c.button >= 0)
      dialog.Command1(c.button)->click();
    else
      dialog.close();
    EXPECT_EQ(dialog.format(), c.format) << c.option << ' ' << c.button;
  }
}
