#pragma once
// The printer set-up: the settings name the fiscal printer (and an alternative plain printer) by
// a protocol text, a serial port, a speed and a line width; these routines turn them into the
// driver's brand, line width, speed and port just before each use, and tell the caller whether
// the printer is configured at all.

#include <QString>

// The brands of the fiscal-printer driver that the set-up selects.
enum class TLazCFMarca {
  cfMarcaLPT,
  cfMarcaEpson,
  cfMarcaEpson2daGen,
  cfMarcaHasar,
  cfMarcaBematech,
  cfMarcaBixolon,
  cfMarcaFiscat,
  cfMarcaCOM,
  cfMarcaCOMPOS,
  cfMarcaCOMZPL,
};

// The fiscal-printer driver as the set-up sees it. The drivers subsystem implements it; the
// program holds one instance for the main printer and one for the alternative printer.
class TLazCF {
public:
  virtual ~TLazCF() = default;

  // The brand. Setting it stores the brand and its description; the driver initialises again
  // before its next command.
  virtual TLazCFMarca Marca() const = 0;
  virtual void SetMarca(TLazCFMarca Marca) = 0;

  // Characters per line, with which the plain-text brands lay out their lines.
  virtual int CaracteresPorLinea() const = 0;
  virtual void SetCaracteresPorLinea(int Caracteres) = 0;

  // The speed text ("9600"), applied to the serial port; the driver initialises again.
  virtual QString Velocidad() const = 0;
  virtual void SetVelocidad(const QString& Velocidad) = 0;

  // The serial port name; for the brands Epson, Hasar, COM, COMPOS and COMZPL a change makes the
  // driver initialise again.
  virtual QString Puerto() const = 0;
  virtual void SetPuerto(const QString& Puerto) = 0;

  // The document counter the driver read from the printer at its initialisation; 0 when the
  // printer model gives none (the default).
  virtual int ContadorDocumentos() const { return 0; }
  // Whether a fiscal document is open on the printer (the default: none).
  virtual bool DocumentoAbierto() const { return false; }
  // Cancels the open fiscal document ("Abortando comprobante"); the default does nothing.
  virtual void CancelarDocumento() {}
  // Initialises the controller before a command; false when it does not answer (the default).
  virtual bool Init() { return false; }
  // Prints a stored document again by its code and number; false on failure (the default).
  virtual bool ReImprimirComprobante(const QString& TipoComprobante, qint64 Numero) {
    (void)TipoComprobante;
    (void)Numero;
    return false;
  }
};

// The second-generation fiscal printer reached over HTTP at an address: cancel the open document
// and ask for a copy of a document by the printer's kind and number. The drivers subsystem
// implements it; while none is installed the program logs the request and does nothing.
class TImpresoraFiscal {
public:
  virtual ~TImpresoraFiscal() = default;
  virtual void EstablecerDireccion(const QString& Direccion) = 0;
  virtual void Cancelar() = 0;
  virtual void CopiarComprobante(int Tipo, qint64 Numero) = 0;
};

// The program's main fiscal-printer driver; nullptr until the fiscal drivers install one. Without
// a driver the counter reads 0, no document is open and there is nothing to cancel. The driver
// is not owned here: whoever installs it keeps it alive until it installs nullptr.
TLazCF* DriverImpresoraFiscal();
void InstalarDriverImpresoraFiscal(TLazCF* Driver);

// Sets the driver from the main printer settings (ProtocoloImpresora, VelocidadSerial,
// PuertoSerial, AnchoLineaImpresora). True when the printer is configured: always for
// "PARALELO", otherwise when both the protocol and the port are not blank.
bool ConfigurarImpresora(TLazCF& Driver);

// Sets the driver from the alternative printer settings (ProtocoloImpresoraAlternativa,
// PuertoSerialAlternativa, AnchoLineaImpresoraAlternativa); the speed is left alone. True only
// while UsarImpresoraSerialAlternativa is on and, except for "PARALELO", the protocol and the
// port are not blank.
bool ConfigurarImpresoraAlternativa(TLazCF& Driver);
