#pragma once
// The directory picker of the split (指定数据目录): a drive list (the mounted volumes), the folders of
// the open directory and the path of the open directory; 确 认 hands that path back.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;

namespace exchange {

class SELPATH : public QDialog {
  Q_OBJECT
 public:
  explicit SELPATH(QWidget* parent = nullptr);

  /// The open directory, as the path box shows it (a root keeps its trailing separator).
  QString path() const;
  /// Opens a directory in the list (the list's change).
  void openDirectory(const QString& directory);
  /// Chooses a drive by its root; a drive that cannot be read leaves the list where it was.
  void chooseDrive(const QString& root);

 private:
  QComboBox* mDrive1;
  QListView* mDir1;
  QFileSystemModel* mModel;
  QLineEdit* mLabel1;
  QString mOpen;
};

}  // namespace exchange
