/*
 * Keeps the palette in one table, built on first use, and answers from it: a shade of a colour,
 * the list of names, or the colour behind a name. Both name functions walk ColoresMaterial, so the
 * names offered and the names accepted come from the same rows. The references and pointers handed
 * out lead into that table, so callers must not delete them.
 */
#include "kit/MaterialColores.h"

QColor TColorMaterial::Tono(TTonoMaterial tono) const {
  // The enum value is the index, so t500 reads slot 5 and A100 slot 10; the order of TTonoMaterial
  // and of each row must stay the same.
  const QRgb valor = Tonos[static_cast<int>(tono)];
  // Zero marks a missing shade: Brown with A100 reads slot 10, finds 0 and yields an invalid
  // colour, which callers can detect with isValid().
  if (valor == 0) return QColor();
  return QColor::fromRgb(qRgb(qRed(valor), qGreen(valor), qBlue(valor)));
}

const QList<TColorMaterial>& ColoresMaterial() {
  // Shades 50..900, then A100, A200, A400, A700. Every value carries a full alpha byte so that
  // black (none here) could never be mistaken for a missing shade.
#define M(x) (0xFF000000u | 0x##x##u)
  // M pastes its argument into a hex literal, so M(F44336) becomes 0xFFF44336. A new row needs its
  // fourteen values in enum order, with 0 for each missing shade.
  static const QList<TColorMaterial> colores = {
      {"Red", "rojo", {M(FFEBEE), M(FFCDD2), M(EF9A9A), M(E57373), M(EF5350), M(F44336), M(E53935), M(D32F2F), M(C62828), M(B71C1C), M(FF8A80), M(FF5252), M(FF1744), M(D50000)}},
      {"Pink", "rosa", {M(FCE4EC), M(F8BBD0), M(F48FB1), M(F06292), M(EC407A), M(E91E63), M(D81B60), M(C2185B), M(AD1457), M(880E4F), M(FF80AB), M(FF4081), M(F50057), M(C51162)}},
      {"Purple", "violeta", {M(F3E5F5), M(E1BEE7), M(CE93D8), M(BA68C8), M(AB47BC), M(9C27B0), M(8E24AA), M(7B1FA2), M(6A1B9A), M(4A148C), M(EA80FC), M(E040FB), M(D500F9), M(AA00FF)}},
      {"Deep Purple", "morado", {M(EDE7F6), M(D1C4E9), M(B39DDB), M(9575CD), M(7E57C2), M(673AB7), M(5E35B1), M(512DA8), M(4527A0), M(311B92), M(B388FF), M(7C4DFF), M(651FFF), M(6200EA)}},
      {"Indigo", "azul", {M(E8EAF6), M(C5CAE9), M(9FA8DA), M(7986CB), M(5C6BC0), M(3F51B5), M(3949AB), M(303F9F), M(283593), M(1A237E), M(8C9EFF), M(536DFE), M(3D5AFE), M(304FFE)}},
      {"Blue", "azul francia", {M(E3F2FD), M(BBDEFB), M(90CAF9), M(64B5F6), M(42A5F5), M(2196F3), M(1E88E5), M(1976D2), M(1565C0), M(0D47A1), M(82B1FF), M(448AFF), M(2979FF), M(2962FF)}},
      {"Light Blue", "celeste", {M(E1F5FE), M(B3E5FC), M(81D4FA), M(4FC3F7), M(29B6F6), M(03A9F4), M(039BE5), M(0288D1), M(0277BD), M(01579B), M(80D8FF), M(40C4FF), M(00B0FF), M(0091EA)}},
      {"Cyan", "cian", {M(E0F7FA), M(B2EBF2), M(80DEEA), M(4DD0E1), M(26C6DA), M(00BCD4), M(00ACC1), M(0097A7), M(00838F), M(006064), M(84FFFF), M(18FFFF), M(00E5FF), M(00B8D4)}},
      {"Teal", "turquesa", {M(E0F2F1), M(B2DFDB), M(80CBC4), M(4DB6AC), M(26A69A), M(009688), M(00897B), M(00796B), M(00695C), M(004D40), M(A7FFEB), M(64FFDA), M(1DE9B6), M(00BFA5)}},
      {"Green", "verde", {M(E8F5E9), M(C8E6C9), M(A5D6A7), M(81C784), M(66BB6A), M(4CAF50), M(43A047), M(388E3C), M(2E7D32), M(1B5E20), M(B9F6CA), M(69F0AE), M(00E676), M(00C853)}},
      {"Light Green", "verde claro", {M(F1F8E9), M(DCEDC8), M(C5E1A5), M(AED581), M(9CCC65), M(8BC34A), M(7CB342), M(689F38), M(558B2F), M(33691E), M(CCFF90), M(B2FF59), M(76FF03), M(64DD17)}},
      {"Lime", "lima", {M(F9FBE7), M(F0F4C3), M(E6EE9C), M(DCE775), M(D4E157), M(CDDC39), M(C0CA33), M(AFB42B), M(9E9D24), M(827717), M(F4FF81), M(EEFF41), M(C6FF00), M(AEEA00)}},
      {"Yellow", "amarillo claro", {M(FFFDE7), M(FFF9C4), M(FFF59D), M(FFF176), M(FFEE58), M(FFEB3B), M(FDD835), M(FBC02D), M(F9A825), M(F57F17), M(FFFF8D), M(FFFF00), M(FFEA00), M(FFD600)}},
      {"Amber", "amarillo", {M(FFF8E1), M(FFECB3), M(FFE082), M(FFD54F), M(FFCA28), M(FFC107), M(FFB300), M(FFA000), M(FF8F00), M(FF6F00), M(FFE57F), M(FFD740), M(FFC400), M(FFAB00)}},
      {"Orange", "naranja claro", {M(FFF3E0), M(FFE0B2), M(FFCC80), M(FFB74D), M(FFA726), M(FF9800), M(FB8C00), M(F57C00), M(EF6C00), M(E65100), M(FFD180), M(FFAB40), M(FF9100), M(FF6D00)}},
      {"Deep Orange", "naranja", {M(FBE9E7), M(FFCCBC), M(FFAB91), M(FF8A65), M(FF7043), M(FF5722), M(F4511E), M(E64A19), M(D84315), M(BF360C), M(FF9E80), M(FF6E40), M(FF3D00), M(DD2C00)}},
      {"Brown", "chocolate", {M(EFEBE9), M(D7CCC8), M(BCAAA4), M(A1887F), M(8D6E63), M(795548), M(6D4C41), M(5D4037), M(4E342E), M(3E2723), 0, 0, 0, 0}},
      {"Grey", "gris", {M(FAFAFA), M(F5F5F5), M(EEEEEE), M(E0E0E0), M(BDBDBD), M(9E9E9E), M(757575), M(616161), M(424242), M(212121), 0, 0, 0, 0}},
      {"Blue Grey", "gris azulado", {M(ECEFF1), M(CFD8DC), M(B0BEC5), M(90A4AE), M(78909C), M(607D8B), M(546E7A), M(455A64), M(37474F), M(263238), 0, 0, 0, 0}},
  };
#undef M
  return colores;
}

// Gives the English names only, in table order, so position i here is entry i of ColoresMaterial.
QStringList NombresColoresMaterial() {
  QStringList nombres;
  for (const TColorMaterial& c : ColoresMaterial()) nombres << c.Nombre;
  return nombres;
}

// Compares whole names, so "azul" finds Indigo and not Blue ("azul francia"), and "amarillo" finds
// Amber while Yellow needs "amarillo claro".
const TColorMaterial* BuscarColorMaterial(const QString& Nombre) {
  // Only outer spaces are forgiven: " naranja " matches, but "deep  orange" with two inner spaces
  // does not.
  const QString nombre = Nombre.trimmed();
  // The loop variable must stay a reference: its address is returned, and that of a copy would
  // dangle.
  for (const TColorMaterial& c : ColoresMaterial())
    if (nombre.compare(c.Nombre, Qt::CaseInsensitive) == 0 || nombre.compare(c.NombreEsquema, Qt::CaseInsensitive) == 0)
      return &c;
  return nullptr;
}
