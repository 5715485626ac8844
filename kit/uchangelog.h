#pragma once
// The change list shown once after an update: the notes of "whatsnew.txt" in the program
// folder, in a read-only memo.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;

class TfrmChangeLog : public QDialog {
  Q_OBJECT
public:
  explicit TfrmChangeLog(QWidget* parent = nullptr);

  // The memo's text: the file, or "No se encuentra el archivo de cambios." when it is missing.
  void CargarArchivo(const QString& Ruta);

  TMostrovaLiteFormHeader* Header = nullptr;
  QPlainTextEdit* ChangeLog = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;

protected:
  void showEvent(QShowEvent* evento) override;
};

// The change list file in the program folder.
QString ArchivoNovedades();
// True when the running version, compared as text character by character, is past the one
// whose changes were last shown, or when forced.
bool NovedadesPendientes(const QString& VersionActual, const QString& VersionVista, bool Forzar);
// Shows the change list when it is due and its file exists.
void MostrarNovedades(bool Forzar);
