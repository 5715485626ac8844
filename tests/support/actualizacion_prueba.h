#pragma once
// An update site of a test's own: a loopback HTTP server serving "/update/" from memory, with the
// manifest signed by a key pair made with the openssl command line, packages zipped with python3
// (so entries can carry execute bits and hostile names), and a temporary program folder whose
// executable is a small script that records its start and its arguments.

#include "tests/support/firma_prueba.h"
#include "tests/support/servidor_http.h"

#include "app/uactualizador.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

class TSitioActualizacionPrueba {
public:
  struct TEntrada {
    QString Nombre;
    QByteArray Contenido;
    bool Ejecutable = false;
  };

  TSitioActualizacionPrueba() {
    if (!m_dir.isValid()) throw std::runtime_error("no temporary folder");
    for (const char* c : {"claves", "programa", "datos", "trabajo"}) QDir(m_dir.path()).mkpath(QString::fromLatin1(c));
    Par = FirmaPrueba::TParClaves::Generar(Ruta("claves"), QStringLiteral("fabricante"));
    m_servidor.Servidor().Get("/update/(.*)", [this](const httplib::Request& req, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      m_pedidos.push_back(req.path);
      const auto it = m_archivos.find(req.matches[1].str());
      if (it == m_archivos.end()) {
        r.status = 404;
        return;
      }
      r.set_content(it->second.toStdString(), "application/octet-stream");
    });
    m_servidor.Iniciar();
    // The program as it is installed: its executable, a file the package replaces and one it does
    // not list.
    EscribirArchivo(Ejecutable(), ScriptPrograma("viejo"), true);
    EscribirArchivo(Programa("datos.txt"), "datos viejos");
    EscribirArchivo(Programa("intacto.txt"), "no listado");
  }

  QString Ruta(const QString& Relativa = {}) const {
    return Relativa.isEmpty() ? m_dir.path() : m_dir.filePath(Relativa);
  }
  QString Programa(const QString& Relativa = {}) const {
    return Relativa.isEmpty() ? Ruta(QStringLiteral("programa")) : Ruta(QStringLiteral("programa/") + Relativa);
  }
  QString Ejecutable() const { return Programa(QStringLiteral("mostrova")); }
  // Where the scripts record their start: "<name> <argument count>:<arguments>" a line each.
  QString Registro() const { return Ruta(QStringLiteral("registro.txt")); }
  QString CarpetaLocal() const { return Ruta(QStringLiteral("datos")) + QLatin1Char('/'); }
  QString Url() const { return m_servidor.Url(QStringLiteral("/")); }

  // A program script that records its start under Nombre.
  QByteArray ScriptPrograma(const char* Nombre) const {
    return "#!/bin/sh\necho \"" + QByteArray(Nombre) + " $#:$*\" >> '" + Registro().toUtf8() + "'\n";
  }

  // The updater's configuration: this site, this program folder, a running 2.3.9.0.
  TConfiguracionActualizador Configuracion() const {
    TConfiguracionActualizador c;
    c.VersionActual = QStringLiteral("2.3.9.0 (prueba)");
    c.UrlOrigen = Url();
    c.ArchivoOrigen = QStringLiteral("LINUXx64.zip");
    c.Ejecutable = Ejecutable();
    c.CarpetaPrograma = Programa();
    c.CarpetaLocal = CarpetaLocal();
    c.ClavePublica = Par.ClavePublica;
    return c;
  }

  // The zip of the entries, as python3's zipfile writes it (execute bits in the Unix attributes).
  QByteArray Zip(const std::vector<TEntrada>& Entradas) {
    const QString zip = Ruta(QStringLiteral("trabajo/paquete-%1.zip").arg(++m_zips));
    QString script = QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\n");
    for (size_t i = 0; i < Entradas.size(); ++i) {
      const QString origen = Ruta(QStringLiteral("trabajo/e%1-%2").arg(m_zips).arg(i));
      EscribirArchivo(origen, Entradas[i].Contenido);
      script += QStringLiteral(
                    "i = zipfile.ZipInfo(%1)\ni.external_attr = (0o%2 << 16)\n"
                    "z.writestr(i, open(%3, 'rb').read())\n")
                    .arg(Python(Entradas[i].Nombre),
                         Entradas[i].Ejecutable ? QStringLiteral("100755") : QStringLiteral("100644"), Python(origen));
    }
    script += QStringLiteral("z.close()\n");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, zip});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
      throw std::runtime_error("python3 zipfile failed: " + p.readAllStandardError().toStdString());
    return FirmaPrueba::LeerArchivo(zip);
  }

  // The new version's package: the script that records "nuevo", a new datos.txt and a new file in
  // a folder of its own.
  QByteArray PaqueteNuevo() {
    return Zip({{QStringLiteral("mostrova"), ScriptPrograma("nuevo"), true},
                {QStringLiteral("datos.txt"), "datos nuevos"},
                {QStringLiteral("recursos/nuevo.txt"), "agregado"}});
  }

  static QByteArray Sha256(const QByteArray& Datos) {
    return QCryptographicHash::hash(Datos, QCryptographicHash::Sha256).toHex();
  }
  static QByteArray Manifiesto(const QString& Version, const QByteArray& Sha, const QString& Paquete = "LINUXx64.zip") {
    return "[Mostrova]\nVersion=" + Version.toUtf8() + "\nPaquete=" + Paquete.toUtf8() + "\nSHA256=" + Sha + "\n";
  }
  // The signature of the bytes under the site's key (or another pair's).
  QByteArray Firmar(const QByteArray& Datos, const FirmaPrueba::TParClaves* Otra = nullptr) {
    const QString archivo = Ruta(QStringLiteral("trabajo/firmado-%1").arg(++m_firmas));
    EscribirArchivo(archivo, Datos);
    return (Otra ? *Otra : Par).Firmar(archivo);
  }
  // Publishes a version: the signed manifest and the package under its hash.
  void Publicar(const QString& Version, const QByteArray& Paquete) {
    const QByteArray manifiesto = Manifiesto(Version, Sha256(Paquete));
    Servir("update.ini", manifiesto);
    Servir("update.ini.sig", Firmar(manifiesto));
    Servir("LINUXx64.zip", Paquete);
  }

  void Servir(const std::string& Nombre, const QByteArray& Contenido) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_archivos[Nombre] = Contenido;
  }
  void Quitar(const std::string& Nombre) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_archivos.erase(Nombre);
  }
  std::vector<std::string> Pedidos() {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_pedidos;
  }
  void OlvidarPedidos() {
    std::lock_guard<std::mutex> l(m_mutex);
    m_pedidos.clear();
  }

  // Every file under the program folder with its bytes, for before/after comparisons.
  std::map<QString, QByteArray> ContenidoPrograma() const {
    std::map<QString, QByteArray> r;
    const QDir d(Programa());
    QStringList pendientes{Programa()};
    while (!pendientes.isEmpty()) {
      const QString c = pendientes.takeFirst();
      for (const QFileInfo& f : QDir(c).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (f.isDir()) {
          r[d.relativeFilePath(f.filePath()) + QLatin1Char('/')] = {};
          pendientes << f.filePath();
        } else {
          r[d.relativeFilePath(f.filePath())] = FirmaPrueba::LeerArchivo(f.filePath());
        }
      }
    }
    return r;
  }
  // The folders beside the program folder (a staging folder left behind shows here).
  QStringList JuntoAlPrograma() const {
    return QDir(Ruta()).entryList({QStringLiteral("programa*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
  }

  static void EscribirArchivo(const QString& Ruta, const QByteArray& Datos, bool Ejecutable = false) {
    QDir().mkpath(QFileInfo(Ruta).absolutePath());
    QFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error("cannot write " + Ruta.toStdString());
    f.write(Datos);
    f.close();
    if (Ejecutable) f.setPermissions(f.permissions() | QFile::ExeOwner);
  }

  FirmaPrueba::TParClaves Par;

private:
  static QString Python(const QString& Texto) {
    QString t = Texto;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
  }

  QTemporaryDir m_dir;
  TServidorHttpPrueba m_servidor;
  std::mutex m_mutex;
  std::map<std::string, QByteArray> m_archivos;
  std::vector<std::string> m_pedidos;
  int m_zips = 0;
  int m_firmas = 0;
};
