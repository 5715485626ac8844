#pragma once
// The sale's windows by factory name, installed once by the start-up: the keypad and the line
// editor. The editor's quick-comments list is a common dialog this folder does not see, so the
// caller hands in how to open it (the comment chosen, nullopt when none was).

#include <QString>
#include <functional>
#include <optional>

class QWidget;

using TAbrirListaComentarios = std::function<std::optional<QString>(QWidget* Editor)>;
void InstalarVentanasVenta(TAbrirListaComentarios AbrirComentarios);
