#pragma once
// Ed25519 key pairs and detached package signatures of a test's own, made with the openssl
// command line, as the maker signs a package: "openssl pkeyutl -sign -rawin".

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace FirmaPrueba {

inline void Openssl(const QStringList& Argumentos) {
  QProcess p;
  p.start(QStringLiteral("openssl"), Argumentos);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error("openssl failed: " + p.readAllStandardError().toStdString());
}

inline QByteArray LeerArchivo(const QString& Ruta) {
  QFile f(Ruta);
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + Ruta.toStdString());
  return f.readAll();
}

// A key pair in the folder: Privada and Publica are PEM files; ClavePublica holds the public PEM.
struct TParClaves {
  QString Privada;
  QString Publica;
  QByteArray ClavePublica;

  // Algoritmo: "ED25519" for the maker's kind of key; others ("EC", "RSA") to prove they are refused.
  static TParClaves Generar(const QString& Carpeta, const QString& Nombre, const QString& Algoritmo = "ED25519") {
    const QDir d(Carpeta);
    TParClaves par{d.filePath(Nombre + QStringLiteral(".key")), d.filePath(Nombre + QStringLiteral(".pub")), {}};
    QStringList generar{QStringLiteral("genpkey"), QStringLiteral("-algorithm"), Algoritmo};
    if (Algoritmo == QLatin1String("EC")) generar << QStringLiteral("-pkeyopt") << QStringLiteral("ec_paramgen_curve:P-256");
    generar << QStringLiteral("-out") << par.Privada;
    Openssl(generar);
    Openssl({QStringLiteral("pkey"), QStringLiteral("-in"), par.Privada, QStringLiteral("-pubout"), QStringLiteral("-out"),
             par.Publica});
    par.ClavePublica = LeerArchivo(par.Publica);
    return par;
  }

  // The detached signature of the file's bytes (64 raw bytes), written to Archivo + ".sig".
  QByteArray Firmar(const QString& Archivo) const {
    const QString firma = Archivo + QStringLiteral(".sig");
    Openssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"), QStringLiteral("-inkey"), Privada,
             QStringLiteral("-in"), Archivo, QStringLiteral("-out"), firma});
    return LeerArchivo(firma);
  }
};

}  // namespace FirmaPrueba
