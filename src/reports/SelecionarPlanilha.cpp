/*
 * Fills a checkable list with either the customer table's sheets or the columns of its
 * additional-fields sheet, checking the ids given. Each loader sets the group title, and
 * aoSelecionar reads that title to decide which public string gets the checked ids. So a loader
 * must run before the dialog is shown, and the result must be read from the matching field.
 */
#include "SelecionarPlanilha.h"

#include "PlanilhaClass.h"
#include "PlanilhaDesignClass.h"

#include <QGroupBox>

namespace {
const QString TabelaSacado = QStringLiteral("sacado");
}

TFormSelecionarPlanilha::TFormSelecionarPlanilha(ConexaoDados *conexao, QWidget *parent)
    : TListaMarcavel(QStringLiteral("Marcar/Desmarcar todas."), parent),
      m_conexao(conexao),
      m_design(std::make_unique<TPlanilhaDesign>(conexao))
{
}

TFormSelecionarPlanilha::~TFormSelecionarPlanilha() = default;

void TFormSelecionarPlanilha::carregarPlanilhas(const QString &ids)
{
    m_grupo->setTitle(QStringLiteral("Planilhas"));
    limpar();
    for (const QString &linha : m_design->listarPlanilhasTabela(TabelaSacado)) {
        // Splits at the last '=', so a name that holds '=' stays whole: "A=B=7" gives the name
        // "A=B" and the id "7".
        const qsizetype igual = linha.lastIndexOf(QLatin1Char('='));
        const QString nome = linha.left(igual);
        // the table's own sheet holds its additional fields, whatever its stored name's case
        adicionar(nome.trimmed().toUpper() == TabelaSacado.toUpper() ? QStringLiteral("Campos Adicionais") : nome,
                  linha.mid(igual + 1));
    }
    marcar(ids);
}

void TFormSelecionarPlanilha::carregarCampos(const QString &ids)
{
    m_grupo->setTitle(QStringLiteral("Campos Adicionais"));
    limpar();
    TPlanilha colunas(m_conexao);
    if (colunas.listarColunasPorIds(QStringLiteral("1"), QString()))
        for (colunas.First(); !colunas.Eof(); colunas.Next())
            adicionar(colunas.AsString(QStringLiteral("ST_NOME_PLC")), colunas.AsString(QStringLiteral("ID_COLUNA_PLC")));
    marcar(ids);
}

void TFormSelecionarPlanilha::aoSelecionar(const QString &ids)
{
    if (m_grupo->title() == QLatin1String("Planilhas"))
        planilhasSelecionadas = ids;
    else
        camposSelecionados = ids;
}
