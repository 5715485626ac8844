/*
 * Delivers scanned codes to a QLineEdit; its methods test the weak pointer before using the edit,
 * so a deleted box is simply skipped.
 */
#include "printing/ui/uscanner_ui.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

TDestinoScannerEdit::TDestinoScannerEdit(QLineEdit* Edit) : m_edit(Edit) {}

bool TDestinoScannerEdit::Existe() const { return !m_edit.isNull(); }

QString TDestinoScannerEdit::Texto() const { return m_edit ? m_edit->text() : QString(); }

void TDestinoScannerEdit::PonerTexto(const QString& Texto) {
  if (!m_edit) return;
  m_edit->setText(Texto);
  // With nothing selected and the cursor at the end, the next typing adds to the code instead of
  // replacing it.
  m_edit->deselect();
  m_edit->setCursorPosition(static_cast<int>(Texto.size()));
}

void TDestinoScannerEdit::PulsarEnter() {
  if (!m_edit) return;
  QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // sendEvent runs the handlers before it returns, so the event can live on the stack, and the
  // pointer must be tested again afterwards.
  QCoreApplication::sendEvent(m_edit, &pulsada);
  // The press's handling may have closed the edit's window.
  if (!m_edit) return;
  QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(m_edit, &soltada);
}

TScannerThread* IniciarScanner(QLineEdit* Destino) {
  return IniciarScanner(Destino ? std::make_unique<TDestinoScannerEdit>(Destino) : nullptr);
}
