/*
 * Answers a help request with the C library's argument and output functions alone, so that it
 * works before an application object exists.
 */
#include "common/core/runtime/CommandLineHelp.h"

#include <QByteArray>
#include <cstdio>
#include <cstring>

namespace CommandLineHelp {

bool requested(int argc, char** argv) {
  // Starts at 1 because argv[0] is by convention the program's name.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0) return true;
  return false;
}

int print(const QString& text) {
  const QByteArray bytes = text.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fflush(stdout);
  return 0;
}

QString programDirOption() {
  return QStringLiteral(
      "  --program-dir <程序目录>\n"
      "      使用另一个程序目录(模板、rud.ini、VOR.LOG 等所在的文件夹); 也可由环境变量 MRR_PROGRAM_DIR 指定\n"
      "  --help\n"
      "      显示本说明");
}

}  // namespace CommandLineHelp
