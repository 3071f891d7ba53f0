// The toolbar pictures say what their commands do: 打印 (A5) a printer rather than an opened folder,
// 撤单 (A6) a withdrawal rather than a skip-back arrow.
#include "common/gui/ui/ImageList.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QStyle>

namespace {

QImage picture(const QIcon& icon) {
  return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ImageList, PrintAndWithdrawShowPicturesOfTheirOwn) {
  const struct {
    const char* key;
    QStyle::StandardPixmap misleading;
  } cases[] = {{"A5", QStyle::SP_DialogOpenButton}, {"A6", QStyle::SP_MediaSkipBackward}};
  for (const auto& c : cases) {
    const QIcon icon = ui::ImageList2(QString::fromLatin1(c.key));
    ASSERT_FALSE(icon.isNull()) << c.key;
    EXPECT_NE(picture(icon), picture(QApplication::style()->standardIcon(c.misleading))) << c.key;
  }
}

}  // namespace
