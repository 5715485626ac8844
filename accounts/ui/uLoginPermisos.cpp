/*
 * Checks a user and password against the local operator table of a realm, with or without a
 * window. PedirLoginPermisos shows the window, its button calls VerificoOperadorLocal, and the
 * typed user comes back only after a successful check. The check finds the realm's database file
 * and reads the operator's row, over the global connection when that is open on the file, else
 * over a private one that lives for the call.
 */
#include "accounts/ui/uLoginPermisos.h"

#include "dialogs/ulogin_logica.h"
#include "kit/umessagedlg.h"
#include "kit/uventanas.h"
#include "data/dmConexion.h"
#include "data/globales.h"
#include "platform/excepcion.h"
#include "platform/sqlbd.h"
#include "settings/uservicios.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The account's database file stands in for the private connection of a check on another
// realm while the connection is opened, and is put back at once.
class TArchivoTemporal {
public:
  // Remembers the current path before replacing it; the destructor restores it even when opening
  // the connection throws. Keep the object's scope this short, because the path it changes is
  // shared through DataModule.
  explicit TArchivoTemporal(const QString& Archivo) : m_anterior(DataModule().ArchivoBaseDatos) {
    DataModule().ArchivoBaseDatos = Archivo;
  }
  ~TArchivoTemporal() { DataModule().ArchivoBaseDatos = m_anterior; }

private:
  QString m_anterior;
};

// Compares absolute paths, so a relative and an absolute spelling of one file match. An empty A
// never matches.
bool MismoArchivo(const QString& A, const QString& B) {
  return !A.isEmpty() && QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

}  // namespace

// Problems found inside are thrown and turned into the text in Error by the handlers at the end.
// An unusable realm, an absent file and a private connection that does not open return false
// directly, with Error left empty.
bool VerificoOperadorLocal(const QString& Login, const QString& Clave, QString& Error) {
  Error.clear();
  try {
    CrearArchivoConfiguracion();
    const TNombreLogin partes = SepararNombreLogin(Login);
    if (!RealmValido(partes.Realm)) return false;
    const QString archivo = CarpetaDatos() + NombreArchivoRealm(partes.Realm);
    if (!QFileInfo::exists(archivo)) return false;
    const QString sql = QStringLiteral("SELECT * FROM OPERADORES WHERE sOperador=") + QuotedStr(partes.Usuario);
    TQuerySQL q;
    std::unique_ptr<TConexionSQL> propia;
    std::unique_ptr<TTransaccionSQL> transaccion;
    const bool compartida =
        ConexionGlobal && ConexionGlobal->Connected() && MismoArchivo(DataModule().ArchivoBaseDatos, archivo);
    if (compartida) {
      if (!ExisteTabla(QStringLiteral("OPERADORES"))) throw Excepcion(kSinOperadoresLocales);
      if (!CargarQueryDesdeFS(sql, q)) throw Excepcion(QStringLiteral("Error al leer los operadores locales"));
    } else {
      {
        // The inner block ends as soon as the connection is made, which puts the former path back
        // before any query runs.
        TArchivoTemporal temporal(archivo);
        propia = CrearConexionPropia();
      }
      if (!propia || !propia->Connected()) return false;
      // transaccion is declared after propia, so it is destroyed first, while its connection still
      // exists.
      transaccion = std::make_unique<TTransaccionSQL>(propia.get());
      TQuerySQL tablas;
      tablas.Database = propia.get();
      tablas.Transaction = transaccion.get();
      // The name is compared in lower case because sqlite_master keeps it as written on creation.
      // No row means the file has no operator table, which is reported apart from an unknown user.
      tablas.SQL = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND lower(name)='operadores'");
      tablas.Open();
      if (tablas.Eof()) throw Excepcion(kSinOperadoresLocales);
      q.Database = propia.get();
      q.Transaction = transaccion.get();
      q.SQL = sql;
      q.Open();
    }
    if (q.Eof()) throw Excepcion(QStringLiteral("No se puede validar el usuario. Revise el nombre de usuario ingresado."));
    if (!DigestosIguales(DigestoClave(Clave), q.FieldByName(QStringLiteral("sClave")).AsString()))
      throw Excepcion(QStringLiteral("Password incorrecto."));
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  return false;
}

TfrmLoginPermisos::TfrmLoginPermisos(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmLoginPermisos"));
  setWindowTitle(QStringLiteral("Permisos"));
  auto* raiz = new QVBoxLayout(this);
  auto* aviso = new QLabel(QStringLiteral("Necesita permiso para acceder a esta función.\nIngrese con una cuenta que tenga permisos."), this);
  aviso->setObjectName(QStringLiteral("lblAviso"));
  raiz->addWidget(aviso);
  raiz->addWidget(new QLabel(QStringLiteral("Usuario:"), this));
  edtUsuario = new QLineEdit(UsuarioLogin, this);
  edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
  raiz->addWidget(edtUsuario);
  raiz->addWidget(new QLabel(QStringLiteral("Contraseña:"), this));
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setEchoMode(QLineEdit::Password);
  raiz->addWidget(edtPassword);
  auto* botones = new QHBoxLayout;
  btnEntrar = new QPushButton(QStringLiteral("&Entrar"), this);
  btnEntrar->setObjectName(QStringLiteral("btnEntrar"));
  btnEntrar->setDefault(true);
  btnSalir = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnSalir->setObjectName(QStringLiteral("btnSalir"));
  botones->addWidget(btnEntrar);
  botones->addWidget(btnSalir);
  raiz->addLayout(botones);
  connect(btnEntrar, &QPushButton::clicked, this, &TfrmLoginPermisos::btnEntrarClick);
  // Closing without a result (the title bar, Escape) counts as Cancel.
  connect(btnSalir, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TfrmLoginPermisos::btnEntrarClick() {
  QString error;
  // The check turns its exceptions into text, so the wait cursor is restored after a failure too,
  // and before the message appears.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool valido = VerificoOperadorLocal(edtUsuario->text(), edtPassword->text(), error);
  QGuiApplication::restoreOverrideCursor();
  if (valido) {
    done(mrOk);
    return;
  }
  MostrarMensaje(QString(), error, TTipoDialogo::Informacion, TBotonDialogo::Ok);
}

// The window is a local object, so its edit field can still be read after it closes.
QString PedirLoginPermisos(QWidget* Padre) {
  TfrmLoginPermisos v(Padre);
  if (EjecutarModal(v) != mrOk) return {};
  return v.edtUsuario->text();
}
