// The insurer's affiliate credit service as the demo plays it (see README.md, "Affiliate credit"):
// a small register of affiliates looked up by document and by affiliate code.
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

namespace {

struct TAfiliadoDemo {
  const char* Documento;
  const char* Nombre;
  const char* Codigo;
  const char* Disponible;
};

// Test data.
const TAfiliadoDemo kAfiliados[] = {
    {"20123456", "PEREZ, JUAN", "1001", "150000.00"},
    {"27987654", "GOMEZ, MARIA", "1002", "2500.50"},
};

TRespuestaPagos Resultado(const std::function<void(TEscritorJson&)>& cuerpo) {
  TEscritorJson j;
  j.IniciarObjeto().Clave("resultado").IniciarObjeto();
  cuerpo(j);
  j.TerminarObjeto().TerminarObjeto();
  TRespuestaPagos r;
  r.Cuerpo = j.Resultado();
  return r;
}

}  // namespace

void RutasAfiliados(TRutasProveedor& rutas) {
  rutas.Agregar("GET", "/CreditoMostrova", [](const TPeticionPagos& p) {
    // Any non-empty value: the demo's authorisation is test data.
    if (p.Cabecera("authorization").trimmed().isEmpty())
      return TRespuestaPagos{401, R"({"error":"sin autorización"})"};
    const QString documento = p.Parametro(QStringLiteral("docu"));
    const QString codigo = p.Parametro(QStringLiteral("codafi"));
    if (!documento.isEmpty()) {
      for (const TAfiliadoDemo& a : kAfiliados)
        if (documento == QLatin1String(a.Documento))
          return Resultado([&](TEscritorJson& j) {
            j.Clave("ayn").Texto(QString::fromUtf8(a.Nombre)).Clave("codafi").Texto(QString::fromLatin1(a.Codigo));
          });
      return Resultado([](TEscritorJson& j) {
        j.Clave("ayn").Texto(QStringLiteral("El DNI no figura en el padrón de afiliados.")).Clave("codafi").Texto("-1");
      });
    }
    if (!codigo.isEmpty()) {
      for (const TAfiliadoDemo& a : kAfiliados)
        if (codigo == QLatin1String(a.Codigo))
          return Resultado([&](TEscritorJson& j) { j.Clave("disponible").Texto(QString::fromLatin1(a.Disponible)); });
      return Resultado([](TEscritorJson& j) { j.Clave("disponible").Texto("0"); });
    }
    return TRespuestaPagos{400, R"({"error":"falta docu o codafi"})"};
  });
}
