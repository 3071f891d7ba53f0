#include "support/PdfText.h"

#include <QProcess>

std::pair<QString, int> pdfTextAndPages(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000)) return {};
  const QString text = QString::fromUtf8(process.readAllStandardOutput());
  return {text, int(text.count(u'\f'))};
}
