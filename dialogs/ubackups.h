#pragma once
// The three windows around the account's backup zips: the timed backup, the copy of the newest
// zips to a removable drive, and the restore from a chosen zip. What they compute and store is
// in settings/ubackupexterno.h; every message and question goes through the modal seam.

#include "kit/uformbase.h"

#include <QString>
#include <QStringList>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QTimer;
class TMostrovaLiteFormHeader;
class TThemeButton;

// The timed backup window: borderless, on top, centred on its owner. One second after it opens
// it makes the backup of the open account, deletes the account's zips older than 30 days and
// closes itself: OK when the backup was made, Cancel when it failed.
class TfrmBackup : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmBackup(QWidget* parent = nullptr);

  // Deletes the open account's zips directly in the folder older than the days; the number
  // deleted.
  static int DeleteOldBackups(const QString& Carpeta, int Dias);

  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QTimer* Timer1 = nullptr;

public slots:
  void Timer1Timer();
  // The window closes itself once the backup step has run; Escape does not cut it short.
  void reject() override;

protected:
  void showEvent(QShowEvent* evento) override;

private:
  bool m_hecho = false;
};

// "Copiar Backups a disco externo": copies the four newest zips of the account to the folder
// "backup" of the chosen drive. Without zips or without drives it says so on creation and ends
// with Cancel (exec returns at once). OK after a copy of at least one file.
class TfrmBackupExterno : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmBackupExterno(QWidget* parent = nullptr);

  // False when creation found nothing to copy or nowhere to copy to.
  bool Utilizable() const { return m_utilizable; }
  int exec() override;

  // The account's zips, newest first; the drive lines.
  QStringList Backups;
  QStringList Unidades;

  TMostrovaLiteFormHeader* Header = nullptr;
  QListWidget* lbUnidades = nullptr;
  TThemeButton* btnCopiar = nullptr;
  TThemeButton* btnCancelar = nullptr;
  QAction* actCopiar = nullptr;
  QAction* actCancelar = nullptr;

  void CargarBackups();
  // The destination of the selected drive: its root + "backup/"; empty without a selection.
  QString CarpetaDestino() const;

public slots:
  void CopiarBackups();
  void actCopiarExecute();
  void actCancelarExecute();
  void reject() override;

private:
  bool m_utilizable = false;
};

// "Recuperar desde Backup": lists the account's zips of the data folder or of a drive, newest
// first, and restores the database from the chosen one. OK after a successful restore.
class TfrmRecuperarBackup : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmRecuperarBackup(QWidget* parent = nullptr);

  // The source lines ("Mostrova=" + the data folder, then the drives); the zips of the
  // selected source, newest first.
  QStringList Fuentes;
  QStringList Backups;

  TMostrovaLiteFormHeader* Header = nullptr;
  QLabel* lblUnidades = nullptr;
  QListWidget* lbUnidades = nullptr;
  QLabel* lblArchivos = nullptr;
  QListWidget* lbArchivos = nullptr;
  QLabel* lblRealm = nullptr;
  TThemeButton* btnRecuperar = nullptr;
  TThemeButton* btnCancelar = nullptr;
  QAction* actRecuperar = nullptr;
  QAction* actCancelar = nullptr;

  void CargarBackups();
  // The selected zip; empty without a selection.
  QString ArchivoSeleccionado() const;

public slots:
  void FormShow();
  void lbUnidadesSelect();
  void lbArchivosSelect();
  void actRecuperarExecute();
  void actCancelarExecute();
  void reject() override;

protected:
  void showEvent(QShowEvent* evento) override;
};
