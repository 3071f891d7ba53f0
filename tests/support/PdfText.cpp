#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>

QString pdfTextJoined(const QString& path, int page) {
  QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
  if (page > 0)
    arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  arguments << path << QStringLiteral("-");
  QProcess p;
  p.start(QStringLiteral("pdftotext"), arguments);
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput())
      .normalized(QString::NormalizationForm_KC)
      .remove(QRegularExpression(QStringLiteral("\\s")));
}

int pdfPages(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {path});
  p.waitForFinished();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::pair<QString, int> pdfTextAndPages(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000)) return {};
  const QString text = QString::fromUtf8(process.readAllStandardOutput());
  return {text, int(text.count(u'\f'))};
}
