#pragma once
// Encryption of the short secrets kept in the settings file (remembered password, access
// tokens). The byte format is fixed: values written by any copy of the program must stay
// readable by every other copy that shares the pass phrase.
//
// Key: SHA-256 of the pass phrase's bytes, used as an AES-256 key. Chaining value: the AES
// encryption of sixteen zero bytes, the same at the start of every call (equal texts give equal
// results). Whole blocks are chained as in CBC; a final partial block is XORed with the
// encryption of the last chaining value (one CFB step), so the encrypted bytes are exactly as
// many as the text's UTF-8 bytes. The result is standard, padded Base64.

#include <QByteArray>
#include <QString>

// Base64 of the encrypted UTF-8 bytes of the text; an empty text gives an empty result.
QString EncriptarTexto(const QString& texto);
// The text back from its Base64 form; an empty text gives an empty result. A text encrypted
// with another phrase gives unreadable characters, not an error.
QString DesencriptarTexto(const QString& texto);

// The byte-level forms of the two routines, with an explicit phrase.
QByteArray EncriptarBytes(const QByteArray& datos, const QByteArray& frase);
QByteArray DesencriptarBytes(const QByteArray& datos, const QByteArray& frase);

// The pass phrase of this installation: the one set with EstablecerClaveCifradoTextos when
// there is one, else the configure-time setting when the build has one, otherwise the phrase
// file "clave_textos" in the data folder (readable by the user alone), generated on first use
// by ClaveAlAzar. A phrase already in the file, or given at configure time, is used as it is,
// whatever its shape. Raises when the file cannot be read or created.
QString ClaveCifradoTextos();
// Sets the phrase for this process (tests; an installation moving its phrase). Empty restores
// the normal source.
void EstablecerClaveCifradoTextos(const QString& frase);
