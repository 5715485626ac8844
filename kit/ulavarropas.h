#pragma once
// The data-wipe confirmation: a warning, the choice to wipe the settings too, and the edit
// where the operator types the confirmation word. OK is enabled only while the edit holds
// text; the login window compares the word and does the wipe.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class TBCButton;

class TfrmLavarropas : public QDialog {
  Q_OBJECT
public:
  explicit TfrmLavarropas(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QCheckBox* chkBorrarConfiguracion = nullptr;
  QLineEdit* Edit1 = nullptr;
  TBCButton* Button1 = nullptr;

public slots:
  void Edit1Change();
  void Button1Click();
};

// The warning text of the window.
QString AdvertenciaLavarropas();
