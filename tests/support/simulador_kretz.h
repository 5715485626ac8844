#pragma once
// A Kretz label scale for tests, on 127.0.0.1 (a free port) and/or on the master side of a
// pseudo-terminal. It cuts what arrives into frames (STX ... EOT, CR LF after it or not), checks
// each frame's checksum by the variant its mode names, journals every frame with the fields the
// model's layout cuts and the pauses the test noted before it, and answers by a script per command.
// Free of gtest: the end-to-end run's small simulator program is built on it too.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

enum class TModoSimuladorKretz {
  Carga,     // the product list's upload: AgregarChecksumBalanzaTipo, plain for model 7's PLU
  Enlace,    // the link: the letter counted once more for A to N other than F; answers end in CR LF
  ReportTV,  // the Report TV upload: answers D + "0105"
};

enum class TRespuestaKretz {
  Aceptada,      // STX, letter, "020010" (Report TV: "D010500"), checksum, EOT: 11 bytes, status "01"
  Ocupada73,     // status "73"
  Ocupada74,     // status "74"
  OtroEstado,    // status "55"
  Rechazo,       // 11 bytes without any of the uploads' markers
  Corta,         // a valid frame of 7 characters
  ChecksumMalo,  // as Aceptada with a wrong checksum
  Ack,           // 11 bytes holding "ACK" and no other marker
  Silencio,      // no answer
  Cortar,        // the connection dropped (over a pseudo-terminal: silence)
};

struct TTramaKretz {
  QByteArray Bytes;      // as received, from STX to EOT, CR LF included
  QByteArray Payload;    // between STX and the checksum
  QString Letra;         // empty for a record without letter (model 7's PLU)
  QString Comando;       // the command of the vocabulary it starts with ("?" for none)
  bool Plu = false;      // a PLU record
  QStringList Campos;    // a PLU record cut by the model's layout; the rest of any other command
  bool ChecksumValido = false;
  bool FinCRLF = false;
  QList<int> Pausas;     // the pauses noted since the frame before it
};

class TSimuladorKretz {
public:
  // Modelo: the model number of the upload (0, 1, 3, 4, 5, 6 or 7); in Enlace mode it is ignored:
  // the layouts follow the frame's letter.
  TSimuladorKretz(TModoSimuladorKretz Modo, int Modelo);
  ~TSimuladorKretz();
  TSimuladorKretz(const TSimuladorKretz&) = delete;
  TSimuladorKretz& operator=(const TSimuladorKretz&) = delete;

  // Listens on 127.0.0.1 on a free port; the port, 0 when it could not listen.
  int EscucharTCP();
  // Serves the master side of a pseudo-terminal (kept open by its owner).
  void AtenderPty(int Maestro);
  void Detener();

  // The answers to the next frames of a command ("012005", "010001" ...; "*" for any command
  // without its own script), one per frame in order; once used up, the default answer.
  void Guion(const QString& Comando, const QList<TRespuestaKretz>& Respuestas);
  void PorDefecto(TRespuestaKretz Respuesta);
  // A pause the program under test asked for (the test's recording pause calls it): the next frame
  // carries it.
  void AnotarPausa(int Milisegundos);

  std::vector<TTramaKretz> Tramas() const;
  QStringList Comandos() const;
  // Frames received so far (a test waits for a count before it reads them).
  int CantidadTramas() const;
  int Conexiones() const { return m_conexiones; }

  // One readable line per frame.
  static QString LineaDiario(const TTramaKretz& Trama);
  bool GuardarDiario(const QString& Archivo) const;

  // The letter of a model's frames (0 H, 1 J, 3 to 5 C, 6 D, 7 F).
  static QString LetraModelo(int Modelo);

private:
  void Bucle();
  // Cuts the frames out of Buffer; the answers to write back go to Salida, Cortar set when the
  // connection is to be dropped.
  void Procesar(QByteArray& Buffer, QByteArray& Salida, bool& Cortar);
  TTramaKretz Analizar(const QByteArray& Trama) const;
  QByteArray Responder(TRespuestaKretz Respuesta, const QString& Letra) const;
  QByteArray Checksum(const QByteArray& Payload, const QString& Letra) const;

  TModoSimuladorKretz m_modo;
  int m_modelo;
  mutable std::mutex m_mutex;
  std::vector<TTramaKretz> m_tramas;
  QMap<QString, QList<TRespuestaKretz>> m_guion;
  TRespuestaKretz m_defecto = TRespuestaKretz::Aceptada;
  QList<int> m_pausas;
  std::atomic<bool> m_detener{false};
  std::atomic<int> m_conexiones{0};
  int m_escucha = -1;
  int m_maestro = -1;
  std::thread m_hilo;
};
