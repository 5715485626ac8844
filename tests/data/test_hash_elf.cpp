// The hash that names the image cache's files: the logo and picture cases and the page-icon cases
// give the numbers their files were always named with.
#include "data/globales_utilidades.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TEST(HashELF, DaLosNumerosDeSiempre) {
  const std::vector<std::pair<QByteArray, quint32>> casos = {
      // 0 is never a name: an empty text and one whose bytes fold back to 0.
      {"", 4294967295u},
      {QByteArray(1, '\0'), 4294967295u},
      {"a", 97u},
      {"ab", 1650u},
      {"printf", 0x077905A6u},
      {"https://ejemplo.com.ar/imagenes/logo-empresa.png", 12345751u},
      {"https://www.google.com/s2/favicons?domain=https://example.com/", 230970527u},
      // Bytes above 0x7F count as unsigned (a UTF-8 "ñ").
      {"\xC3\xB1", 3297u},
  };
  for (const auto& [texto, hash] : casos) EXPECT_EQ(HashELF(texto), hash) << texto.toStdString();
}

}  // namespace
