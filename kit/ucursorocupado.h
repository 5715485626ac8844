#pragma once
// The hourglass for as long as it lives, put back however the scope ends.

#include <QGuiApplication>

class TCursorOcupado {
public:
  TCursorOcupado() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursorOcupado() { QGuiApplication::restoreOverrideCursor(); }
  TCursorOcupado(const TCursorOcupado&) = delete;
  TCursorOcupado& operator=(const TCursorOcupado&) = delete;
};
