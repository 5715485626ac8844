#pragma once
// A widget named as the tests, the screen-size adaptation and the theme find it, returned so the
// creation and the naming read as one line.

#include <QLatin1String>

template <class T>
T* Nombrado(T* Widget, const char* Nombre) {
  Widget->setObjectName(QLatin1String(Nombre));
  return Widget;
}
