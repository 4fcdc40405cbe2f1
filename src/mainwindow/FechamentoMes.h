#pragma once

// Closing accounting months: the company's closing date that every dated operation
// checks, and the treasury's consistency test that runs before the date moves.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TDadosSeguranca;

namespace FechamentoMes {

inline const QString Chave = QStringLiteral("fecharmes.anterior.a");

// The test looks back at most 45 days before the chosen date.
QDate inicioDoTeste(const QDate &anterior, const QDate &escolhida);

// The tool's period: up to ten days ahead, the given number of days back, never
// reaching into the closed months.
struct Periodo
{
    QDate inicio;
    QDate fim;
};
Periodo periodoDaFerramenta(const QDate &fechamento, int dias, const QDate &hoje);

// The support-only prompt's expected answer for a six-digit challenge.
QString respostaDoDesafio(int desafio);

// The stored closing date as dd/mm/yyyy; empty when none.
QString lerFechamento(TDadosSeguranca *usuario);
// The failure's text, empty when the date was stored.
QString gravarFechamento(const QDate &data);

// "lock\teste_<CNPJ>.lock" beside the program: its date is that of the last passed test.
QString arquivoTrava(const QString &cnpj);

// The treasury's level-1 test over a period; the program plugs it in, as the
// treasury lives above the main window.
using TesteNivel1 = std::function<QStringList(const QDate &inicio, const QDate &fim)>;
void registrarTesteNivel1(TesteNivel1 teste);

// Runs the test at most once a day; shows why it failed and answers false then.
bool testeConsistencia(const QString &cnpj, const QDate &fim, const QDate &inicio);

} // namespace FechamentoMes
