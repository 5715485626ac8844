#pragma once
// A scripted SiTef library, installed through the connector's loader seam: every function the
// program starts plays its own script of steps, and every call the program makes and every
// answer it gives back to a step is recorded. The library only exists as a Windows binary; this
// is the one part of the connector's world that cannot be real here.

#include "data/globales.h"
#include "payments/sitef/uclisitef.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

struct TPasoGuion {
  int Comando = 0;
  int TipoCampo = 0;
  QString Mensaje;
  short Minimo = 0;
  short Maximo = 0;
};

// What the program sent back for one step: the answer buffer and the continue flag.
struct TRespuestaGuion {
  int Comando = 0;
  int TipoCampo = 0;
  QString Respuesta;
  int Continua = 0;
};

struct TDialogoGuion {
  int Inicio = 0;  // the start's result: 10000 runs the steps
  QList<TPasoGuion> Pasos;
  int Final = 0;               // the dialogue's final code once the steps are answered
  int FinalInterrumpido = -2;  // the final code when the program answers continue -1
};

struct TGuionCliSiTef {
  QSet<QString> Ausentes;  // functions the library does not export
  int RetornoConfigura = 0;
  int Presencia = 1;
  int RetornoImpresion = 0;
  QHash<int, TDialogoGuion> Dialogos;  // by function code; others start with 0 and no steps
  // Called before step i of the running dialogue is handed over (the cashier's hand).
  std::function<void(int Funcion, int Paso)> AlPaso;

  QStringList Llamadas;
  QList<TRespuestaGuion> Respuestas;
  int Cargas = 0;

  QStringList LlamadasDe(const QString& Prefijo) const {
    QStringList r;
    for (const QString& l : Llamadas)
      if (l.startsWith(Prefijo)) r << l;
    return r;
  }
};

class TLibreriaGuion : public ILibreriaCliSiTef {
public:
  explicit TLibreriaGuion(std::shared_ptr<TGuionCliSiTef> Guion) : g(std::move(Guion)) {}

  bool Exporta(const QString& Nombre) const override {
    return FuncionesCliSiTef().contains(Nombre) && !g->Ausentes.contains(Nombre);
  }
  int ConfiguraIntSiTefInterativoEx(const QString& Servidor, const QString& Comercio, const QString& Terminal,
                                    int Reservado, const QString& Parametros) override {
    g->Llamadas
        << QStringLiteral("Configura %1|%2|%3|%4|%5").arg(Servidor, Comercio, Terminal).arg(Reservado).arg(Parametros);
    return g->RetornoConfigura;
  }
  int IniciaFuncaoSiTefInterativo(int Funcion, const QString& Importe, const QString& Cupon, const QString& Fecha,
                                  const QString& Hora, const QString& Operador, const QString& Parametros) override {
    g->Llamadas << QStringLiteral("Inicia %1|%2|%3|%4|%5|%6|%7")
                       .arg(Funcion)
                       .arg(Importe, Cupon, Fecha, Hora, Operador, Parametros);
    m_funcion = Funcion;
    m_paso = 0;
    m_dialogo = g->Dialogos.value(Funcion);
    return m_dialogo.Inicio;
  }
  int ContinuaFuncaoSiTefInterativo(int& Comando, int& TipoCampo, short& Minimo, short& Maximo, QString& Buffer,
                                    int Tamano, int Continua) override {
    if (Tamano != kCliSiTefTamanoBuffer) g->Llamadas << QStringLiteral("Tamano %1").arg(Tamano);
    if (m_paso > 0) {
      const TPasoGuion& anterior = m_dialogo.Pasos[m_paso - 1];
      g->Respuestas << TRespuestaGuion{anterior.Comando, anterior.TipoCampo, Buffer, Continua};
    }
    if (Continua == kCliSiTefInterrumpir) return m_dialogo.FinalInterrumpido;
    if (m_paso >= m_dialogo.Pasos.size()) return m_dialogo.Final;
    if (g->AlPaso) g->AlPaso(m_funcion, m_paso);
    const TPasoGuion& p = m_dialogo.Pasos[m_paso++];
    Comando = p.Comando;
    TipoCampo = p.TipoCampo;
    Minimo = p.Minimo;
    Maximo = p.Maximo;
    Buffer = p.Mensaje;
    return kCliSiTefContinuar;
  }
  void FinalizaFuncaoSiTefInterativo(int Confirma, const QString& Cupon, const QString& Fecha, const QString& Hora,
                                     const QString& Parametros) override {
    g->Llamadas << QStringLiteral("Finaliza %1|%2|%3|%4|%5").arg(Confirma).arg(Cupon, Fecha, Hora, Parametros);
  }
  int ImprimePOS(const QString& Texto, const QString& Texto2) override {
    g->Llamadas << QStringLiteral("ImprimePOS %1|%2").arg(Texto, Texto2);
    return Texto == QLatin1String("Aprobado") ? 0 : g->RetornoImpresion;
  }
  int EnviaInformacoesSiTef(const QString& Texto, const QString& Texto2) override {
    g->Llamadas << QStringLiteral("Informa %1|%2").arg(Texto, Texto2);
    return 0;
  }
  int VerificaPresencaPinPad() override {
    g->Llamadas << QStringLiteral("Presencia");
    return g->Presencia;
  }
  int EscreveMensagemPinPad(const QString& Texto) override {
    g->Llamadas << QStringLiteral("Mensaje ") + Texto;
    return 0;
  }
  int EscreveMensagemPermanentePinPad(const QString& Texto) override {
    g->Llamadas << QStringLiteral("Permanente ") + Texto;
    return 0;
  }

private:
  std::shared_ptr<TGuionCliSiTef> g;
  TDialogoGuion m_dialogo;
  int m_funcion = 0;
  int m_paso = 0;
};

// Installs the scripted library for as long as it lives; a file of the library's name exists in
// the folder it is given (the program's folder by default, whose files tests share: hold
// TCandadoCarpetaPrograma(kLibreriaCliSiTef) meanwhile).
class TInstalacionGuionCliSiTef {
public:
  explicit TInstalacionGuionCliSiTef(const QString& Carpeta = CarpetaPrograma())
      : Guion(std::make_shared<TGuionCliSiTef>()), Ruta(Carpeta + kLibreriaCliSiTef) {
    QFile f(Ruta);
    if (f.open(QIODevice::WriteOnly)) f.write("MZ");
    auto g = Guion;
    InstalarCargadorCliSiTef([g](const QString&) -> std::unique_ptr<ILibreriaCliSiTef> {
      ++g->Cargas;
      return std::make_unique<TLibreriaGuion>(g);
    });
  }
  ~TInstalacionGuionCliSiTef() {
    InstalarCargadorCliSiTef({});
    QFile::remove(Ruta);
  }
  TInstalacionGuionCliSiTef(const TInstalacionGuionCliSiTef&) = delete;
  TInstalacionGuionCliSiTef& operator=(const TInstalacionGuionCliSiTef&) = delete;

  std::shared_ptr<TGuionCliSiTef> Guion;
  QString Ruta;
};
