// Opening and closing a credit note.
#include "fiscal/LazCF.h"

#include "data/reloj.h"
#include "fiscal/LazCF_cliente.h"
#include "settings/variables_configuracion.h"

using namespace lazcf_cliente;
using M = TLazCFMarca;

namespace {

const QString kNoSeEspecifica = QStringLiteral("NO SE ESPECIFICA");
const QByteArray kLineaGuiones = QByteArray(36, '-');

}  // namespace

int TLazCFComponente::NC_Open(char sLetra, int iCategoriaCliente, int iCategoriaPOS, const QString& RazonSocial,
                              const QString& Dato2, const QString& sDocumento, const QString& Domicilio1,
                              const QString& Domicilio2, const QString& sVendedor, const QString& sRemito1,
                              const QString& sRemito2) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  // Every brand's customer block names the customer's own category; the point of sale's is kept in
  // the signature the invoice shares.
  (void)iCategoriaPOS;
  if (!IniciarDocumentoCliente()) return 0;

  MostrarEstado(QStringLiteral("Abriendo nota de crédito..."));
  FLetraComprobante = sLetra;
  const QByteArray letra = B(sLetra);
  const QByteArray categoria = B(CategoriaLetra(iCategoriaCliente));
  const auto rechazada = [](const QString& Mensaje) { throw TErrorFiscal(Mensaje); };
  const QString errorEpson =
      QStringLiteral("Error al intentar iniciar nota de credito en la impresora fiscal. Revise los datos del cliente.");

  int resultado = 0;
  try {
    ConCursorOcupado([&] {
      switch (FMarca) {
        case M::cfMarcaEpson: {
          QString razon = RazonSocial, dato2 = Dato2, dom1 = Domicilio1, dom2 = Domicilio2, vendedor = sVendedor,
                  remito1 = sRemito1, remito2 = sRemito2;
          // These models refuse a credit note with a blank customer field.
          if (EsModelo(FModelo, {"TM-U220AF", "TM-U220AFII", "LX-300F+", "LX-300F"}))
            for (QString* t : {&dom1, &dom2, &vendedor, &remito1, &remito2, &razon, &dato2})
              if (Recortado(*t).isEmpty()) *t = kNoSeEspecifica;
          // A final consumer has no CUIT of his own and the printer wants one: the configured one.
          const QByteArray documento = iCategoriaCliente == 6 ? B(CUITConsumidorFinalNC) : B(SinGuiones(sDocumento));
          FCampos.clear();
          FCampos << (EsLX(FModelo) ? "N" : "M") << "C" << letra << QByteArray("1") << "P" << QByteArray("10")
                  << categoria << categoria << B(razon) << B(dato2) << "CUIT" << documento << categoria
                  << OGuiones(dom1) << OGuiones(dom2) << OGuiones(vendedor) << OGuiones(remito1) << OGuiones(remito2)
                  << "C";
          EnviarComando(QByteArray("\x60"));
          if (FError) rechazada(errorEpson);
          resultado = UltimoNumeroNotaCredito();
          break;
        }

        case M::cfMarcaEpson2daGen: {
          const bool consumidorFinal = iCategoriaCliente == 6;
          FCampos.clear();
          FCampos << kExtensionCero << B(RazonSocial) << B(Dato2) << B(Domicilio1) << B(Domicilio2) << B(sVendedor)
                  << (consumidorFinal ? "D" : "T")
                  << (consumidorFinal ? QByteArray("9999999") : B(SinGuiones(sDocumento))) << categoria << QByteArray()
                  << B(sRemito1) << B(sRemito2) << "081-0001-00000001";
          EnviarComando(QByteArray("\x0D\x01", 2));
          if (FError) rechazada(errorEpson);
          resultado = UltimoNumeroNotaCredito();
          break;
        }

        case M::cfMarcaHasar: {
          if (!EsModelo(FModelo, {"SMH/P-322F", "SMH/P-330F", "SMH/PL-8F"})) {
            FCampos.clear();
            FCampos << "0009" << B(SinBlancosIniciales(Domicilio1));
            EnviarComando(QByteArray("]"));
            FCampos.clear();
            FCampos << "0010" << B(SinBlancosIniciales(Domicilio2));
            EnviarComando(QByteArray("]"));
          }
          // The customer block names the customer's category, as the invoice's does: the point of
          // sale's would print every customer of a registered shop as registered.
          const QByteArray categoria = B(CategoriaLetra(iCategoriaCliente));
          FCampos.clear();
          FCampos << B(RazonSocial) << B(SinGuiones(sDocumento)) << categoria << (categoria == "C" ? " " : "C");
          if (EsModelo(FModelo, {"SMH/P-322F", "SMH/P-330F", "SMH/P-715F", "SMH/PL-8F"})) FCampos << B(Domicilio1);
          EnviarComando(QByteArray("b"));
          // The document the note corrects.
          FCampos.clear();
          FCampos << QByteArray("1") << QByteArray("0000-00000000");
          EnviarComando(QByteArray("\x93"));
          FCampos.clear();
          FCampos << (sLetra == 'A' ? "R" : "S") << QByteArray("T") << QByteArray("1");
          EnviarComando(QByteArray("\x80"));
          if (!sRemito1.isEmpty()) ImprimirTextoFiscal(sRemito1);
          if (!sRemito2.isEmpty()) ImprimirTextoFiscal(sRemito2);
          // A refusal is left in Error for the caller; nothing is raised here.
          if (!FError) {
            resultado = UltimoNumeroNotaCredito();
            FError = false;
          }
          break;
        }

        case M::cfMarcaBematech: {
          const QDateTime ahora = Ahora();
          FCampos.clear();
          EnviarComando("Y" + TextoAncho(41, RazonSocial) + TextoAncho(15, FNroRegistro) + TextoAncho(18, FCuit) +
                        B(ahora.toString(QStringLiteral("ddMMyy")).leftJustified(6)) +
                        B(ahora.toString(QStringLiteral("HHmmss")).leftJustified(6)) +
                        QByteArray("000001").leftJustified(6));
          if (FError)
            rechazada(
                QStringLiteral("Error al intentar iniciar nota de credito en la impresora fiscal. Revise los datos "
                               "del cliente. Revise los datos del cliente."));
          resultado = UltimoNumeroNotaCredito();
          break;
        }

        case M::cfMarcaBixolon: {
          const QString base = QStringLiteral(
              "Error al intentar iniciar ticket factura en la impresora fiscal. Revise los datos del cliente. ");
          const auto paso = [&](const QByteArray& Comando, const char* Error) {
            Pausa();
            FCampos.clear();
            EnviarComando(Comando);
            if (FError) rechazada(base + QLatin1String(Error));
          };
          paso("jR" + B(sDocumento), "RUC.");
          paso("jS" + B(RazonSocial), "Razon Social.");
          // The invoice the note corrects: the digits of the delivery-note text, as a number.
          paso("jF" + B(FNroRegistro) + "-" + B(EnteroACeros(8, SoloDigitosAEntero(sRemito1))), "Factura asociada.");
          resultado = UltimoNumeroTique();
          break;
        }

        case M::cfMarcaFiscat: {
          if (!Recortado(sDocumento).isEmpty() && Recortado(sVendedor).isEmpty())
            rechazada(QStringLiteral("Revise los datos del cliente, si se envia RUC es necesario el DV"));
          FCampos.clear();
          FCampos << NibblesFiscat("1") << NibblesFiscat("0000") << NibblesFiscat("2") << "00000231"
                  << NibblesFiscat("0") << B(RazonSocial) << B(sDocumento) << "99" << NibblesFiscat("0");
          EnviarComando(NibblesFiscat("0030"));
          const QByteArray cero = NibblesFiscat("0");
          const QByteArray uno = NibblesFiscat("1");
          const QList<QByteArray> recuadro = {cero, cero, cero, cero, uno, cero};
          const QList<QByteArray> llano(6, cero);
          const auto linea = [&](const QByteArray& Texto, const QList<QByteArray>& Indicadores) {
            FCampos.clear();
            FCampos << Texto << Indicadores;
            EnviarComando(NibblesFiscat("0036"));
          };
          linea(kLineaGuiones, recuadro);
          linea(B(RazonSocial), llano);
          linea(B("RUC: " + sDocumento + "   DV:" + sVendedor), llano);
          linea(kLineaGuiones, recuadro);
          if (FError)
            rechazada(QStringLiteral("Error al intentar iniciar ticket factura en la impresora fiscal. ") + FErrorText);
          break;
        }

        default: break;
      }
    });
  } catch (...) {
    MostrarEstado(QString());
    throw;
  }
  MostrarEstado(QString());
  return resultado;
}

int TLazCFComponente::NC_Close(const QByteArray& Linea1, const QByteArray& Linea2, const QByteArray& Linea3) {
  std::lock_guard<std::recursive_mutex> g(FLock);
  MostrarEstado(QStringLiteral("Cerrando nota de crédito..."));
  int resultado = 0;
  const auto numero = [this] { return UltimoNumeroNotaCredito(); };
  try {
    ConCursorOcupado([&] {
      switch (FMarca) {
        case M::cfMarcaEpson:
          FCampos.clear();
          FCampos << (EsLX(FModelo) ? "N" : "M") << B(FLetraComprobante) << QByteArray();
          EnviarComando(QByteArray("\x65"));
          resultado = NumeroTrasCierre(numero);
          break;

        case M::cfMarcaEpson2daGen:
          // The extension 00 03, its 03 escaped as every 03 of this generation's commands.
          FCampos.clear();
          FCampos << QByteArray("\x00\x1B\x03", 3);
          AgregarLineasCierre(Linea1, Linea2, Linea3);
          EnviarComando(QByteArray("\x0D\x06", 2));
          resultado = NumeroTrasCierre(numero);
          break;

        case M::cfMarcaHasar:
          FCampos.clear();
          FCampos << "2";
          EnviarComando(QByteArray("\x81"));
          resultado = NumeroTrasCierre(numero);
          break;

        case M::cfMarcaBematech:
          Esperar(EsperaBematechMs());
          FCampos.clear();
          EnviarComando(QByteArray("\x22"));
          Pausa();
          resultado = NumeroTrasCierre(numero);
          break;

        case M::cfMarcaBixolon:
          FCampos.clear();
          EnviarComando(QByteArray("101"));
          Pausa();
          resultado = NumeroTrasCierre(numero);
          break;

        case M::cfMarcaFiscat:
          TF_Pago(QStringLiteral("EFECTIVO"), false, 0);
          FCampos.clear();
          EnviarComando(NibblesFiscat("0038"));
          break;

        default: break;
      }
    });
  } catch (...) {
    MostrarEstado(QString());
    throw;
  }
  MostrarEstado(FPocoPapel ? QStringLiteral("Poco Papel") : QString());
  return resultado;
}
