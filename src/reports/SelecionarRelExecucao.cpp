/*
 * Builds the report document that the selector prints or saves. The document holds either the one
 * chosen report with its current parameters, or every block of the selection script in order. The
 * same path turns a saved selection into plain text for slip bodies. For the P.C. Boleto output,
 * the selector runs modally and hands back the text that salvarPCBoleto stores before accepting.
 */
#include "SelecionarRel.h"

#include "Clock.h"
#include "Dialogs.h"
#include "KxRelatorio.h"
#include "KxUteisConversoes.h"
#include "ReDararoraraThread.h"
#include "SelecaoRelatorios.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace SelecaoRelatorios;

// Running the chosen report or the selection into one report document, and the
// selection as plain text for the body of the slips.

std::unique_ptr<TKxRelatorio> TFormSelecionarRel::gerar(bool impressao, bool compacto)
{
    // Tab index 1 is the selection tab. On any other tab the single chosen code is run, so that
    // code must not be empty.
    const bool selecao = m_abas->currentIndex() == 1;
    if (!selecao && m_codigo.isEmpty()) {
        Dialogs::error(QStringLiteral("Selecione um relatório."));
        return nullptr;
    }
    // The rectangular logo comes from the user's ini setting. Without a session or a user it is
    // false.
    const bool retangular = m_sessao && m_sessao->usuario()
                            && KxUteis::ToBool(m_sessao->usuario()->lerIni(QStringLiteral("logo"), QStringLiteral("retangular")));
    // The month text goes into the document only when printing from the selection tab.
    auto rel = std::make_unique<TKxRelatorio>(retangular, impressao && selecao ? edMes->text() : QString(), true);
    if (impressao)
        configurarLayout(rel->conf, compacto);
    const QDate ref = referencia();
    if (selecao) {
        for (const Bloco &b : lerScript(script(), m_idEmpresa).blocos)
            executarCodigo(*rel, b.codigo, b.parametros, ref, m_sessao);
    } else {
        executarCodigo(*rel, m_codigo, juntarParametros(m_atuais), ref, m_sessao);
    }
    return rel;
}

void TFormSelecionarRel::configurarLayout(TKxRelatorioConf &conf, bool compacto) const
{
    // A compact request wins over the check boxes: compacto gives 2, else Compactar gives 3, else
    // NaoPular gives 1, else 0.
    conf.compactacao = compacto                   ? 2
                       : ckCompactar->isChecked() ? 3
                       : ckNaoPular->isChecked()  ? 1
                                                  : 0;
    conf.naozebrar = ckNaoZebrar->isChecked();
    // The emission stamp is taken when the document is built. An unchecked box leaves it empty.
    conf.emitidoem = ckEmitido->isChecked() ? Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
    conf.sempagina = ckSemPagina->isChecked();
}

void TFormSelecionarRel::permitirSalvarPCBoleto(bool permitir)
{
    m_pcBoleto = permitir;
    atualizarSaidas();
}

std::optional<QString> TFormSelecionarRel::configurarSelecaoPCBoleto(TGlobalInfo *sessao, QWidget *pai,
                                                                     const QDate &referencia)
{
    TFormSelecionarRel janela(sessao, pai);
    janela.permitirSalvarPCBoleto(true);
    janela.exibirComSelecao(QStringLiteral("P.C. Boleto"), referencia);
    // The text stays null unless salvarPCBoleto ran, so null means the user ended the selector
    // some other way.
    if (janela.m_textoPCBoleto.isNull())
        return std::nullopt;
    return janela.m_textoPCBoleto;
}

QString TFormSelecionarRel::textoSelecao(TGlobalInfo *sessao, const QString &nome, const QDate &referencia, int colunas)
{
    TFormSelecionarRel janela(sessao);
    // An invalid reference, or one equal to this fixed date, leaves the month field as the window
    // set it. Otherwise the field gets the unpadded month, a slash and the year.
    if (referencia.isValid() && referencia != QDate(1899, 12, 30))
        janela.edMes->setText(QStringLiteral("%1/%2").arg(referencia.month()).arg(referencia.year()));
    janela.IniParaAvancado(nome);
    // gerar reads the current tab to choose the selection path, so the tab must be set after
    // loading.
    janela.m_abas->setCurrentIndex(1);
    // Not printing, so the layout check boxes are not applied.
    auto rel = janela.gerar(false, false);
    return rel ? rel->SaveTXT(colunas, QString()) : QString();
}

void TFormSelecionarRel::salvarPCBoleto()
{
    auto rel = gerar(false, false);
    if (!rel)
        return;
    m_textoPCBoleto = rel->SaveTXT(66, QString());
    // An empty but non-null string marks that this output ran, which configurarSelecaoPCBoleto
    // tells apart from null.
    if (m_textoPCBoleto.isNull())
        m_textoPCBoleto = QLatin1String("");
    accept();
}
