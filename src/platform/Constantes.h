#pragma once

class QWidget;

// Values every window of the system shares.
namespace constantes {

enum class PosicaoJanela { CentroDaTela };

// Where every window of the system opens: centred on the screen.
constexpr PosicaoJanela DefaultFormPosition()
{
    return PosicaoJanela::CentroDaTela;
}

// Places a window as its position says: centred over its opener, or the screen when
// it has none, now and again when it is next shown with its final size.
void posicionarJanela(QWidget *janela, PosicaoJanela posicao = DefaultFormPosition());

} // namespace constantes
