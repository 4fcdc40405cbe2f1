#include "CadDespesas.h"
#include "CadDespesasTextos.h"

#include "CampoData.h"
#include "Dialogs.h"
#include "ErroServidor.h"
#include "Errors.h"
#include "KxParams.h"
#include "LiquidarLancamento.h"
#include "MovRateio.h"
#include "SelPlanoContas.h"
#include "PrincipalUteis.h"
#include "Recorrencia.h"
#include "ResultadoJanela.h"
#include "TesourariaClass.h"
#include "TransacaoDados.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

// Saving and deleting in the entry editor: a new entry becomes its instalments (and
// recurring template) with the retentions and shares in one call; an edited one is
// rewritten with its open retentions in one transaction.

using namespace CadDespesasTextos;

// A save whose commit answer was lost is looked up before anything is saved again:
// one that was made must not be made twice.
bool TFormCadDespesas::conferirIncertas()
{
    QStringList textos;
    const bool gravada = m_incertas.conferir(&textos);
    for (const QString &texto : textos)
        Dialogs::information(texto);
    if (!m_incertas.itens().isEmpty()) {
        Dialogs::warning(m_incertas.itens().constFirst().pendente());
        return false;
    }
    return !gravada;
}

bool TFormCadDespesas::incertasResolvidas()
{
    if (m_incertas.itens().isEmpty() || conferirIncertas())
        return true;
    if (m_incertas.itens().isEmpty())
        accept(); // what the clerk saved is stored: the cash book shows it
    return false;
}

void TFormCadDespesas::done(int resultado)
{
    m_incertas.avisarAoSair();
    QDialog::done(resultado);
}

QString TFormCadDespesas::descricaoLancamento() const
{
    QString texto = QStringLiteral("o lançamento \"") + EdHistorico->text().trimmed()
                    + QStringLiteral("\" no valor de ") + moeda(ler(EdValor->text()));
    if (!EdVencimento->text().trimmed().isEmpty())
        texto += QStringLiteral(" com vencimento em ") + EdVencimento->text().trimmed();
    return texto;
}

void TFormCadDespesas::salvar()
{
    if (!incertasResolvidas())
        return;
    if (KxUteis::ToInt(EdValor->text()) == 0) {
        EdValor->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
        Dialogs::warning(QStringLiteral("Campo Valor é obrigatório"));
        return;
    }
    EdValor->setStyleSheet(QString());
    if (EdHistorico->text().trimmed().isEmpty()) {
        if (EdDescricaoConta->text().trimmed().toLower() != MaisDeUmItem.toLower())
            EdHistorico->setText(EdDescricaoConta->text() + QStringLiteral(" - ") + EdFavorecido->text().left(30));
        else
            EdHistorico->setText(EdFavorecido->text());
    }
    if (!vencimentosValidos())
        return;
    bool gravado = false;
    try {
        gravado = editando ? gravarEdicao() : gravarNovo();
    } catch (const KxError &e) {
        Dialogs::warning(e.message());
    }
    if (!gravado)
        return;
    if (editando) {
        if (cbLiquidarRetencoes->isChecked())
            liquidarRetencoes();
        accept();
        return;
    }
    if (cbLiquidarRetencoes->isChecked())
        liquidarRetencoes();
    if (cbCadastrarOutro->isChecked()) {
        limparCampos();
        EdVencimento->clear();
        for (QComboBox *c : {CbCCProduto, CbCCDepartamento})
            if (c->count() > 0) {
                c->setCurrentIndex(0);
                centroCustoAlterado(c);
            }
        if (CbContaBanco->count() > 0)
            CbContaBanco->setCurrentIndex(0);
        CbNatureza->setCurrentIndex(1);
        return;
    }
    accept();
}

void TFormCadDespesas::limparCampos()
{
    for (QLineEdit *e : {EdConta, EdDescricaoConta, EdValor, EdTotal, EdHistorico, EdDocumento, EdFavorecido,
                         EdComplemento, EdTotalNF})
        e->clear();
    idFavorecido.clear();
    chaveParcelas.clear();
    SpParcelas->setValue(1);
    GradeRetencao->setRowCount(0);
    m_retencoesCarregadas.clear();
    RgPeriodicidade->button(0)->setChecked(true);
    periodoAlterado();
}

void TFormCadDespesas::definirRateios(TKxParams &p, bool edicao)
{
    int n = 0;
    for (QTableWidget *t : {FormMovRateio->GridTableRateioProd, FormMovRateio->GridTableRateioDep})
        for (int i = 0; i < t->rowCount(); ++i) {
            ++n;
            QString percentual = t->item(i, TFormMovRateio::ColPercentual)->text().trimmed();
            if (percentual.isEmpty())
                percentual = edicao ? QStringLiteral("0") : QStringLiteral("0,00");
            p.SetParamAt(QStringLiteral("MOV_CC.NM_PARTICIPACAO_MOVC"), n, percentual);
            p.SetParamAt(QStringLiteral("MOV_CC.ID_CENTROCUSTO_CC"), n,
                         t->item(i, TFormMovRateio::ColIdCentro)->text());
        }
    QTableWidget *a = FormMovRateio->GridTableRateioApro;
    const QString plano = QString::number(planoContasClass::planoPadraoEmpresa());
    for (int i = 0; i < a->rowCount(); ++i) {
        QString percentual = a->item(i, TFormMovRateio::ColPercentual)->text().trimmed();
        if (percentual.isEmpty())
            percentual = edicao ? QStringLiteral("0") : QStringLiteral("0,00");
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA"), i + 1, percentual);
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_CONTAS_CONT"), i + 1,
                     a->item(i, TFormMovRateio::ColCodigo)->text());
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ID_PLANOCONTA_PLC"), i + 1, plano);
        const QTableWidgetItem *c = a->item(i, TFormMovRateio::ColComplemento);
        if (!edicao || (c && !c->text().isEmpty()))
            p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_COMPLEMENTO_MOV"), i + 1, c ? c->text() : QString());
    }
    p.BindControl(QStringLiteral("APROPRIACAO"), EdDescricaoConta);
    p.BindControl(QStringLiteral("CCPRODUTO"), CbCCProduto);
    p.BindControl(QStringLiteral("CCDEPARTAMENTO"), CbCCDepartamento);
    if (despesa())
        p.BindControl(QStringLiteral("FAVORECIDO"), EdFavorecido);
}

bool TFormCadDespesas::gravarNovo()
{
    if (EdVencimento->text().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Escolha a data de vencimento."));
        return false;
    }
    if (idContaEscolhida().isEmpty()) {
        Dialogs::error(QStringLiteral("Escolha a conta bancária."));
        return false;
    }
    if (pedeComplemento(EdDescricaoConta->text()) && EdComplemento->text().trimmed().isEmpty()) {
        EdComplemento->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
        lbComplemento->setText(QStringLiteral("Complemento*"));
        return false;
    }
    EdComplemento->setStyleSheet(QString());
    const QDate d0 = EdVencimento->data();
    if (!d0.isValid()) {
        Dialogs::error(QStringLiteral("Escolha a data de vencimento."));
        return false;
    }
    TTesourariaClass tesouraria;
    TKxParams p = tesouraria.inserirLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("NATUREZA"), QString::number(CbNatureza->currentIndex()));
    const bool recorrente = periodo() != 0 && !EdInicio->text().trimmed().isEmpty();
    const int parcelas = SpParcelas->value();
    for (int k = 1; k <= parcelas; ++k) {
        // each instalment on the first one's day, or its month's last day
        const QString vencimento = Recorrencia::diaNoMes(d0.day(), d0.addMonths(k - 1)).toString(Formato);
        p.SetParamAt(QStringLiteral("MOV.ST_DOCUMENTO_MOV"), k, EdDocumento->text());
        p.SetParamAt(QStringLiteral("MOV.ID_FAVORECIDO_FAV"), k, idFavorecido);
        p.SetParamAt(QStringLiteral("MOV.DT_VENCIMENTO_MOV"), k, vencimento);
        p.SetParamAt(QStringLiteral("MOV.ID_CONTA_CB"), k, idContaEscolhida());
        p.BindControlAt(QStringLiteral("MOV.VL_VALOR_MOV"), k, EdValor);
        p.SetParamAt(QStringLiteral("MOV.FL_STATUS_MOV"), k, QStringLiteral("0"));
        p.BindControlAt(QStringLiteral("MOV.DT_PERIODICIDADEINICIO_MOV"), k, EdInicio);
        p.BindControlAt(QStringLiteral("MOV.ST_HISTORICO_MOV"), k, EdHistorico);
        if (recorrente) {
            p.SetParamAt(QStringLiteral("MOV.FL_VIRTUAL_MOV"), k, QStringLiteral("1"));
            p.BindControlAt(QStringLiteral("MOV.DT_PERIODICIDADEFIM_MOV"), k, EdFinal);
            p.SetParamAt(QStringLiteral("MOV.FL_PERIODICIDADE_MOV"), k, QString::number(periodo()));
        }
        p.BindControlAt(QStringLiteral("MOV.VL_ORIGINAL_MOV"), k, EdValor);
        EdVencimento->setText(vencimento);
    }
    int indice = parcelas;
    for (int i = 0; i < GradeRetencao->rowCount(); ++i) {
        if (ret(i, RetIdImposto).isEmpty() || ret(i, RetVencimento).trimmed().isEmpty())
            continue;
        ++indice;
        p.SetParamAt(QStringLiteral("MOV.ID_FAVORECIDO_FAV"), indice, ret(i, RetIdFavorecido));
        p.SetParamAt(QStringLiteral("MOV.DT_VENCIMENTO_MOV"), indice, ret(i, RetVencimento));
        p.SetParamAt(QStringLiteral("MOV.ID_CONTA_CB"), indice, idContaEscolhida());
        p.SetParamAt(QStringLiteral("MOV.VL_VALOR_MOV"), indice, ret(i, RetValorRetido));
        p.SetParamAt(QStringLiteral("MOV.FL_STATUS_MOV"), indice, QStringLiteral("0"));
        p.BindControlAt(QStringLiteral("MOV.DT_PERIODICIDADEINICIO_MOV"), indice, EdInicio);
        p.BindControlAt(QStringLiteral("MOV.ST_HISTORICO_MOV"), indice, EdHistorico);
        p.SetParamAt(QStringLiteral("MOV.VL_ORIGINAL_MOV"), indice, ret(i, RetValorRetido));
        p.SetParamAt(QStringLiteral("MOV.ID_RET_COD_IMP"), indice, ret(i, RetIdImposto));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_VALORRETIDO_MOV"), indice, ret(i, RetValorRetido));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_SUBEMPREITADA_MOV"), indice, ret(i, RetSubEmpreitada));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_MATERIAL_MOV"), indice, ret(i, RetMaterial));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_MAODEOBRA_MOV"), indice, ret(i, RetMaoDeObra));
        p.SetParamAt(QStringLiteral("MOV.VL_RET_TOTALNF_MOV"), indice, EdTotalNF->text());
    }
    definirRateios(p, false);
    if (!p.MissingFieldsText().isEmpty()) {
        Dialogs::warning(QStringLiteral("Os campos em amarelo são obrigatórios."));
        return false;
    }
    const QStringList r = tesouraria.inserirLancamento(p);
    if (TTesourariaClass::incerta(r)) {
        EdVencimento->setText(d0.toString(Formato));
        m_incertas.adicionar(GravacaoIncerta(descricaoLancamento(), false, tesouraria.conferencia()));
        Dialogs::warning(m_incertas.itens().constLast().duvida());
        return false;
    }
    if (ResultadoJanela::falhou(r)) {
        if (Principal::valorDaLista(QStringLiteral("id_erro"), r) == QLatin1String("2"))
            EdFavorecido->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
        Dialogs::warning(ResultadoJanela::mensagemErro(r));
        return false;
    }
    chaveParcelas = Principal::valorDaLista(QStringLiteral("alerta"), r).trimmed();
    idLancamento = Principal::valorDaLista(QStringLiteral("id_retorno"), r);
    if (cbLiquidarPrimeira->isChecked()) {
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(this, m_usuario, m_idEmpresa));
        if (janela) {
            janela->CbConta->setCurrentIndex(janela->CbConta->findData(idContaEscolhida()));
            janela->liquidar(idLancamento, false, d0.toString(Formato), d0.toString(Formato), recorrente);
        }
    }
    return true;
}

bool TFormCadDespesas::gravarEdicao()
{
    if (EdVencimento->text().trimmed().isEmpty()) {
        Dialogs::error(QStringLiteral("Escolha a data de vencimento."));
        return false;
    }
    // the entry and its retentions are stored together or not at all; undone, the
    // window is left as before: a new retention is new again (the id its insert
    // took is gone) and the shares loaded per retention give way to the entry's
    TransacaoDados transacao;
    m_conferenciaNova = m_conferenciaRegravada = nullptr;
    QList<int> novas;
    for (int i = 0; i < GradeRetencao->rowCount(); ++i)
        if (ret(i, RetId).isEmpty())
            novas << i;
    auto desfeita = qScopeGuard([this, novas, rateio = FormMovRateio->copiar(), copias = m_retencoesCarregadas] {
        for (int i : novas)
            setRet(i, RetId, QString());
        FormMovRateio->restaurar(rateio);
        m_retencoesCarregadas = copias;
    });
    if (!modoRetencao) {
        TKxParams p = m_tesouraria->editarLancamentoGp(m_usuario);
        p.SetParam(QStringLiteral("SOMENTE_LEITURA"), somenteLeitura ? QStringLiteral("1") : QStringLiteral("0"));
        p.SetParam(QStringLiteral("NATUREZA"), QString::number(CbNatureza->currentIndex()));
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
        p.SetParam(QStringLiteral("ST_DOCUMENTO_MOV"), EdDocumento->text());
        p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), idFavorecido);
        const QDate v = EdVencimento->data();
        if (v.isValid())
            EdVencimento->setText(v.toString(Formato));
        // a template keeps its own day unless the clerk moved the date it showed
        const bool diaDoModelo = vencimentoDoModelo.isValid() && v == vencimentoMostrado;
        p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"),
                   diaDoModelo ? vencimentoDoModelo.toString(Formato) : EdVencimento->text());
        p.SetParam(QStringLiteral("ID_CONTA_CB"), idContaEscolhida().isEmpty() ? idContaGravada : idContaEscolhida());
        p.BindControl(QStringLiteral("VL_VALOR_MOV"), EdValor);
        p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0"));
        p.BindControl(QStringLiteral("ST_HISTORICO_MOV"), EdHistorico);
        if (periodo() != 0 && !EdInicio->text().trimmed().isEmpty()) {
            p.SetParam(QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("1"));
            p.BindControl(QStringLiteral("DT_PERIODICIDADEINICIO_MOV"), EdInicio);
            p.BindControl(QStringLiteral("DT_PERIODICIDADEFIM_MOV"), EdFinal);
            p.SetParam(QStringLiteral("FL_PERIODICIDADE_MOV"), QString::number(periodo()));
        } else {
            p.SetParam(QStringLiteral("FL_VIRTUAL_MOV"), QStringLiteral("0"));
        }
        p.BindControl(QStringLiteral("VL_ORIGINAL_MOV"), EdValor);
        definirRateios(p, true);
        if (pedeComplemento(EdDescricaoConta->text()) && EdComplemento->text().trimmed().isEmpty()) {
            EdComplemento->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
            return false;
        }
        if (!p.MissingFieldsText().isEmpty()) {
            Dialogs::warning(QStringLiteral("Os campos em amarelo são obrigatórios."));
            return false;
        }
        const QStringList r = m_tesouraria->editarLancamento(p, carregado);
        if (ResultadoJanela::falhou(r)) {
            transacao.rollback();
            // settled meanwhile as stored: from now on only shown, as it would open
            if (Principal::valorDaLista(QStringLiteral("id_erro"), r) == QString::number(TTesourariaClass::ErroLiquidado)) {
                somenteLeitura = true;
                mostrarSomenteLeitura();
            }
            if (Principal::valorDaLista(QStringLiteral("id_erro"), r) == QLatin1String("2"))
                EdFavorecido->setStyleSheet(QStringLiteral("background-color: rgb(255,255,198)"));
            Dialogs::warning(ResultadoJanela::mensagemErro(r));
            return false;
        }
    }
    for (int i = 0; i < GradeRetencao->rowCount(); ++i) {
        // a settled retention is only reversed, never rewritten (that would reopen it)
        if (ret(i, RetIdImposto).isEmpty() || ret(i, RetVencimento).trimmed().isEmpty()
            || liquidada(ret(i, RetStatus)))
            continue;
        FormMovRateio->carregarRateio(ret(i, RetId).isEmpty() ? idLancamento : ret(i, RetId),
                                      ler(ret(i, RetValorRetido)));
        if (!gravarRetencao(i))
            return false;
    }
    // Its answer lost, the commit is looked up by a new retention's row, else by the
    // entry holding what was written.
    std::function<bool()> gravou =
        m_conferenciaNova ? m_conferenciaNova : modoRetencao ? m_conferenciaRegravada : m_tesouraria->conferencia();
    if (!gravou)
        gravou = [] { return false; };
    try {
        transacao.commitVerificando(gravou);
    } catch (const ErroServidor &e) {
        if (e.falha() != FalhaServidor::ResultadoIncerto)
            throw;
        m_incertas.adicionar(GravacaoIncerta(descricaoLancamento(), false, gravou));
        Dialogs::warning(m_incertas.itens().constLast().duvida());
        return false;
    }
    desfeita.dismiss();
    if (cbLiquidarPrimeira->isChecked()) {
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(this, m_usuario, m_idEmpresa));
        if (janela) {
            janela->CbConta->setCurrentIndex(janela->CbConta->findData(idContaEscolhida()));
            janela->liquidar(idLancamento, false, EdVencimento->text(), EdVencimento->text(),
                             periodo() != 0 && !EdInicio->text().trimmed().isEmpty());
        }
    }
    return true;
}

void TFormCadDespesas::excluir()
{
    TKxParams p = m_tesouraria->excluirLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
    const QStringList r = m_tesouraria->excluirLancamento(p);
    if (!ResultadoJanela::ok(r))
        return;
    const QString alerta = Principal::valorDaLista(QStringLiteral("alerta"), r).trimmed();
    if (!alerta.isEmpty() && Dialogs::confirm(alerta)) {
        modoSoRetencoes();
        return;
    }
    accept();
}

void TFormCadDespesas::modoSoRetencoes()
{
    paginas->setTabVisible(paginas->indexOf(TabPrincipal), false);
    paginas->setTabVisible(paginas->indexOf(TabRetencao), true);
    paginas->setCurrentWidget(TabRetencao);
    modoRetencao = true;
    EdTotal->clear();
    calcularBase(totalNotaFiscal());
    btExcluir->hide();
}
