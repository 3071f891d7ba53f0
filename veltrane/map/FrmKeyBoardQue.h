#pragma once
// The coordinate input window "键盘输入查询": points typed or read from a point file, checked and
// queried as a polygon (读文件输入多边形) or buffered as a line (缓冲区查询 → 读文件).

#include <QDialog>

class QPlainTextEdit;

namespace mapwindow {
class MapWindowAccess;

class FrmKeyBoardQue : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5430;
  enum class Mode { Polygon, Buffer };

  FrmKeyBoardQue(MapWindowAccess& map, QWidget* parent = nullptr);

  /// Shows the window (modeless) for a query of the mode.
  void showFor(Mode mode);
  Mode mode() const { return mMode; }
  /// The box's text with CR LF line ends.
  QString text() const;
  void setText(const QString& text);
  /// 图形查询: checks the lines and runs the query; false when a check failed.
  bool query();
  /// 读文件 and 存文件 on a named file (the dialogs pass the chosen path).
  bool readFile(const QString& path);
  bool saveFile(const QString& path);

 signals:
  void unloaded();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Seek_By_CoodFile(const QString& list);
  void Buffer_By_CoodFile(const QString& list);

  MapWindowAccess& mMap;
  Mode mMode = Mode::Polygon;
  QPlainTextEdit* Text1 = nullptr;
};

}  // namespace mapwindow
