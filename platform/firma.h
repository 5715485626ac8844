#pragma once
// Authenticity of the packages the program downloads (the companion browser, the updates): beside
// each package its name + ".sig" holds a detached Ed25519 signature of the package's bytes, made
// with the maker's private key. The program holds only the public key, built in at configure
// time from the PEM file the CMake cache variable MOSTROVA_CLAVE_PUBLICA_PAQUETES names.

#include <QByteArray>
#include <QString>

// The built-in public key (PEM); empty when the build was configured without one, and then every
// package is refused.
QByteArray ClavePublicaPaquetes();

// Whether Firma (the 64 raw bytes of an Ed25519 signature) signs the bytes of Archivo under the
// PEM public key ClavePublicaPem. False, with the cause in Error, for an empty or unreadable key,
// a key that is not Ed25519, a missing or unreadable file, a signature of another size, or a
// signature that does not match. Never raises.
bool VerificarFirmaArchivo(const QString& Archivo, const QByteArray& Firma, const QByteArray& ClavePublicaPem,
                           QString& Error);
// The same check over bytes in memory (a manifest fetched whole), with the same refusals; the
// mismatch's cause reads as for a file. Never raises.
bool VerificarFirma(const QByteArray& Datos, const QByteArray& Firma, const QByteArray& ClavePublicaPem,
                    QString& Error);
