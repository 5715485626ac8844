/*
 * Checks reading and writing of JSON against fixed texts: key order and duplicates, comments, the
 * byte order mark, exact number digits and the nesting limit. A text is parsed into a document
 * that the getters then read; the chained writer's output is parsed back the same way. One
 * document serves several parses, and a text refused for its depth must leave the earlier content
 * in place.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

TEST(Json, OrdenPrimerDuplicadoYComentarios) {
  TJsonDocumento doc;
  QString error;
  ASSERT_TRUE(JsonParsear("{\"b\": 1, \"a\": \"x\", \"b\": 2, \"n\": null}", doc, &error));
  EXPECT_EQ(JsonEntero(doc, "b"), 1);  // the first of duplicate keys wins
  // Members keep the order of the text, so b comes first although a sorts before it.
  auto it = doc.MemberBegin();
  EXPECT_STREQ(it->name.GetString(), "b");
  // A null member gives the default just as a missing key does, while the number 1 is read as the
  // text "1".
  EXPECT_EQ(JsonTexto(doc, "n", "defecto"), "defecto");
  EXPECT_EQ(JsonTexto(doc, "falta", "d"), "d");
  EXPECT_EQ(JsonTexto(doc, "b"), "1");

  EXPECT_FALSE(JsonParsear("{/* c */ \"a\": 1}", doc, &error));
  EXPECT_TRUE(error.startsWith("JSON inválido"));
  ASSERT_TRUE(JsonParsear("{/* c */ \"a\": 1 // fin\n}", doc, &error, {.PermitirComentarios = true}));
  EXPECT_EQ(JsonEntero(doc, "a"), 1);
  EXPECT_FALSE(JsonParsear("{\"a\": 1} basura", doc, &error));
}

TEST(Json, BOMYNumerosExactos) {
  const QByteArray conBom = QByteArray("\xEF\xBB\xBF") + "{\"precio\": 1500.0000}";
  EXPECT_TRUE(JsonTieneBOM(conBom));
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(conBom, doc, nullptr, {.NumerosComoTexto = true}));
  EXPECT_EQ(JsonTexto(doc, "precio"), "1500.0000");

  TEscritorJson e;
  e.IniciarObjeto().Clave("z").NumeroExacto("1500.0000").Clave("a").Texto("comillas \" y ñ");
  // 1,5 is no JSON number, so the writer puts null there and the output can still be parsed.
  e.Clave("d").Double(0.1).Clave("mal").NumeroExacto("1,5").Clave("b").Booleano(true).Clave("n").Nulo();
  e.TerminarObjeto();
  EXPECT_EQ(e.Resultado(), QByteArray("{\"z\":1500.0000,\"a\":\"comillas \\\" y ñ\",\"d\":0.1,\"mal\":null,\"b\":true,\"n\":null}"));
  ASSERT_TRUE(JsonParsear(e.Resultado(), doc));
  EXPECT_EQ(JsonTexto(doc, "a"), "comillas \" y ñ");
}

namespace {
QByteArray Anidado(const QByteArray& abre, const QByteArray& centro, const QByteArray& cierra, int niveles) {
  return abre.repeated(niveles) + centro + cierra.repeated(niveles);
}
}  // namespace

TEST(Json, AnidamientoProfundoRechazadoSinAgotarLaPila) {
  struct Caso {
    const char* nombre;
    QByteArray texto;
    qulonglong posicion;  // where the parse stops
  };
  const int n = 200000;
  // With M as the depth limit, opening number M + 1 is refused, at zero-based offset M for
  // brackets. Each object level takes five bytes, which gives 5 * M, and the byte order mark adds
  // 3.
  const Caso casos[] = {
      {"arreglos cerrados", Anidado("[", "", "]", n), kJsonProfundidadMaxima},
      {"arreglos sin cerrar", QByteArray("[").repeated(n), kJsonProfundidadMaxima},
      {"objetos", Anidado("{\"a\":", "1", "}", n), 5 * kJsonProfundidadMaxima},
      {"tras la marca de orden de bytes", "\xEF\xBB\xBF" + Anidado("[", "", "]", n), 3 + kJsonProfundidadMaxima},
      {"uno más que el límite", Anidado("[", "", "]", kJsonProfundidadMaxima + 1), kJsonProfundidadMaxima},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const TOpcionesJson opciones : {TOpcionesJson{}, TOpcionesJson{.PermitirComentarios = true, .NumerosComoTexto = true}}) {
      TJsonDocumento doc;
      ASSERT_TRUE(JsonParsear(R"({"previo": 1})", doc));
      QString error;
      EXPECT_FALSE(JsonParsear(c.texto, doc, &error, opciones));
      EXPECT_EQ(error, QStringLiteral("JSON inválido en la posición %1: más de %2 niveles de anidamiento")
                           .arg(c.posicion)
                           .arg(kJsonProfundidadMaxima));
      EXPECT_EQ(JsonEntero(doc, "previo"), 1);  // a refused text leaves the document as it was
    }
  }
}

TEST(Json, ProfundidadPermitidaSeLeeEnteraYSeEscribe) {
  TJsonDocumento doc;
  QString error;
  const QByteArray limite = Anidado("[", "7", "]", kJsonProfundidadMaxima);
  ASSERT_TRUE(JsonParsear(limite, doc, &error)) << error.toStdString();
  EXPECT_EQ(JsonSerializar(doc), limite);
  // A caller may allow more; the parser itself does not recurse, so even this depth is read.
  const QByteArray hondo = Anidado("{\"a\":[", "null", "]}", 100000);
  // Each repetition opens an object and an array, so 100000 of them reach exactly the 200000
  // levels allowed.
  ASSERT_TRUE(JsonParsear(hondo, doc, &error, {.ProfundidadMaxima = 200000})) << error.toStdString();
  EXPECT_TRUE(doc.IsObject());
  // Other faults keep their own description.
  EXPECT_FALSE(JsonParsear("[1, 2", doc, &error));
  // The text has five bytes, so position 5 is its end, where the closing bracket is missing.
  EXPECT_TRUE(error.startsWith("JSON inválido en la posición 5: ")) << error.toStdString();
  EXPECT_FALSE(error.contains("niveles"));
  EXPECT_FALSE(JsonParsear("", doc, &error));
  EXPECT_TRUE(error.startsWith("JSON inválido en la posición 0: "));
}
