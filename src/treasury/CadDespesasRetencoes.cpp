#include "CadDespesas.h"
#include "CadDespesasTextos.h"

#include "DelegadoData.h"
#include "Dialogs.h"
#include "Errors.h"
#include "ImpostoClass.h"
#include "KxParams.h"
#include "KxUteis.h"
#include "LiquidarLancamento.h"
#include "MovRateio.h"
#include "PrincipalUteis.h"
#include "ResultadoJanela.h"
#include "SelImposto.h"
#include "SelPlanoContas.h"
#include "TesourariaClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

// The "Retenção" tab of the entry editor: the taxes withheld from an expense
// invoice, each stored as a treasury entry of its own.

using namespace CadDespesasTextos;

// Retentions --------------------------------------------------------------------------

void TFormCadDespesas::carregarImpostos()
{
    m_impostos.clear();
    m_impostos << QString();
    QStringList nomes{QString()};
    try {
        TImpostoClass impostos;
        TKxParams p = impostos.listarImpostosGp(m_usuario);
        if (!ResultadoJanela::falhou(impostos.listarImpostos(p)))
            for (; !impostos.Eof(); impostos.Next()) {
                nomes << impostos.AsString(QStringLiteral("ST_NOME_IMP"));
                m_impostos << impostos.AsString(QStringLiteral("ID_COD_IMP"));
            }
    } catch (const KxError &) {
    }
    for (int i = 0; i < GradeRetencao->rowCount(); ++i)
        if (auto *c = qobject_cast<QComboBox *>(GradeRetencao->cellWidget(i, RetImposto))) {
            const QSignalBlocker b(c);
            const QString atual = c->currentText();
            c->clear();
            c->addItems(nomes);
            c->setCurrentIndex(qMax(0, c->findText(atual)));
        }
    GradeRetencao->setProperty("impostos", nomes);
}

int TFormCadDespesas::novaRetencao()
{
    const int linha = GradeRetencao->rowCount();
    {
        const QSignalBlocker b(GradeRetencao);
        GradeRetencao->insertRow(linha);
        for (int c = 0; c < NumColRet; ++c)
            GradeRetencao->setItem(linha, c, new QTableWidgetItem(c >= RetAliquota && c <= RetBase ? QStringLiteral("0")
                                                                                                    : QString()));
        if (linha % 2 == 1)
            for (int c = 0; c < NumColRet; ++c)
                GradeRetencao->item(linha, c)->setBackground(QColor(255, 255, 198));
        GradeRetencao->item(linha, RetBase)->setFlags(GradeRetencao->item(linha, RetBase)->flags() & ~Qt::ItemIsEditable);
    }
    auto *combo = new QComboBox(GradeRetencao);
    combo->addItems(GradeRetencao->property("impostos").toStringList());
    GradeRetencao->setCellWidget(linha, RetImposto, combo);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int i) {
        for (int l = 0; l < GradeRetencao->rowCount(); ++l)
            if (GradeRetencao->cellWidget(l, RetImposto) == combo)
                escolherImposto(l, i);
    });
    auto *botao = new QPushButton(QStringLiteral("..."), GradeRetencao);
    GradeRetencao->setCellWidget(linha, RetBotao, botao);
    connect(botao, &QPushButton::clicked, this, [this, botao] {
        for (int l = 0; l < GradeRetencao->rowCount(); ++l)
            if (GradeRetencao->cellWidget(l, RetBotao) == botao) {
                GradeRetencao->setCurrentCell(l, RetVencimento);
                // a settled retention's shares are only shown
                const bool fechada = retencaoFechada(l);
                FormMovRateio->somenteLeitura(fechada);
                FormMovRateio->mostrarSomente(TFormMovRateio::AbaApropriacao);
                for (int a = 0; a < 3; ++a)
                    FormMovRateio->paginas->setTabVisible(a, true);
                const bool aceito = FormMovRateio->exec() == QDialog::Accepted;
                FormMovRateio->somenteLeitura(somenteLeitura);
                // a retention whose last save is in doubt is looked up first: never inserted twice
                if (aceito && !fechada && incertasResolvidas())
                    gravarRetencao(l);
            }
    });
    return linha;
}

// A settled retention is read-only: no cell of its row opens an editor, its tax
// cannot be changed.
void TFormCadDespesas::travarRetencao(int linha, bool travada)
{
    const QSignalBlocker b(GradeRetencao);
    for (int c = 0; c < NumColRet; ++c)
        if (QTableWidgetItem *item = GradeRetencao->item(linha, c); item && c != RetBase)
            item->setFlags(travada ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
    if (QWidget *imposto = GradeRetencao->cellWidget(linha, RetImposto))
        imposto->setEnabled(!travada);
}

// A settled retention, or any in a read-only editor, is only shown: what it holds
// is never written back (that would reopen a settled one).
bool TFormCadDespesas::retencaoFechada(int linha) const
{
    return somenteLeitura || liquidada(ret(linha, RetStatus));
}

void TFormCadDespesas::escolherImposto(int linha, int indice)
{
    if (liquidada(ret(linha, RetStatus)) || indice <= 0 || indice >= m_impostos.size())
        return;
    TImpostoClass imposto;
    TKxParams p = imposto.carregarImpostoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_COD_IMP"), m_impostos.at(indice));
    if (!ResultadoJanela::ok(imposto.carregarImposto(p)) || imposto.Eof())
        return;
    setRet(linha, RetIdImposto, imposto.AsString(QStringLiteral("ID_COD_IMP")));
    setRet(linha, RetIdFavorecido, imposto.AsString(QStringLiteral("ID_FAVORECIDO_FAV")));
    setRet(linha, RetAliquota, moeda(imposto.AsCurrency(QStringLiteral("NM_ALIQUOTA_IMP"))));
}

void TFormCadDespesas::retencaoAlterada(int linha, int coluna)
{
    if (coluna == RetValorRetido) {
        // a withheld value is stored negative
        const Currency v = ler(ret(linha, coluna));
        setRet(linha, coluna, moeda(v.isNegative() ? v : -v));
    }
    if (coluna == RetVencimento || (coluna >= RetValorRetido && coluna <= RetMaoDeObra)) {
        calcularBase(totalNotaFiscal());
        verificarImpostos(false);
    }
}

bool TFormCadDespesas::temVencimento(int linha) const
{
    const auto data = DelegadoData::normalizar(ret(linha, RetVencimento));
    return data && !data->isEmpty();
}

QString TFormCadDespesas::vencimentoInvalido(int linha, const QString &texto)
{
    return QStringLiteral("Retenção da linha %1: \"%2\" não é uma data válida para \"Vencimento\".")
        .arg(linha + 1)
        .arg(texto.trimmed());
}

bool TFormCadDespesas::vencimentosValidos()
{
    for (int i = 0; i < GradeRetencao->rowCount(); ++i)
        if (!DelegadoData::normalizar(ret(i, RetVencimento))) {
            paginas->setCurrentWidget(TabRetencao);
            GradeRetencao->setCurrentCell(i, RetVencimento);
            Dialogs::error(vencimentoInvalido(i, ret(i, RetVencimento)));
            return false;
        }
    return true;
}

Currency TFormCadDespesas::totalNotaFiscal()
{
    if (EdTotal->text().trimmed().isEmpty()) {
        if (chaveParcelas.isEmpty())
            return Currency();
        TTesourariaClass t;
        TKxParams p = t.valorTotalParcelasGp(m_usuario);
        p.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chaveParcelas);
        if (!ResultadoJanela::falhou(t.valorTotalParcelas(p)) && !t.Eof())
            EdTotal->setText(moeda(t.AsCurrency(QStringLiteral("VALOR_TOTAL"))));
    }
    Currency total = ler(EdTotal->text());
    for (int i = 0; i < GradeRetencao->rowCount(); ++i) {
        const Currency v = ler(ret(i, RetValorRetido));
        if (temVencimento(i) && !v.isZero())
            total += v;
    }
    EdTotalNF->setText(moeda(total));
    return total;
}

void TFormCadDespesas::calcularBase(Currency total)
{
    for (int i = 0; i < GradeRetencao->rowCount(); ++i)
        if (temVencimento(i) && !ler(ret(i, RetValorRetido)).isZero())
            setRet(i, RetBase,
                   moeda(total + ler(ret(i, RetSubEmpreitada)) + ler(ret(i, RetMaterial)) + ler(ret(i, RetMaoDeObra))));
}

void TFormCadDespesas::verificarImpostos(bool aplicar)
{
    bool diferente = false;
    for (int i = 0; i < GradeRetencao->rowCount(); ++i) {
        if (liquidada(ret(i, RetStatus)))
            continue;
        const Currency esperado =
            ler(moeda(ler(EdValor->text()) * (ler(ret(i, RetAliquota)).toLongDouble() / 100.0L)));
        // a row of a tax is set even when it holds nothing yet: that is when the
        // button shows up for it
        const bool comImposto = !ret(i, RetIdImposto).isEmpty();
        if (aplicar && (comImposto || (temVencimento(i) && !ler(ret(i, RetValorRetido)).isZero()))) {
            setRet(i, RetValorRetido, moeda(esperado));
            calcularBase(totalNotaFiscal());
        }
        if (comImposto && ler(ret(i, RetValorRetido)) != esperado)
            diferente = true;
    }
    const int atual = GradeRetencao->currentRow();
    const bool zero = atual >= 0 && !ret(atual, RetIdImposto).isEmpty() && ler(ret(atual, RetValorRetido)).isZero();
    lbVerifique->setVisible(diferente || zero);
    btCalcularRetido->setVisible(diferente || zero);
}

void TFormCadDespesas::carregarRetencoes()
{
    GradeRetencao->setRowCount(0);
    m_retencoesCarregadas.clear();
    if (chaveParcelas.isEmpty())
        return;
    TTesourariaClass t;
    TKxParams p = t.listarRetencoesGp(m_usuario);
    p.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chaveParcelas);
    if (!ResultadoJanela::ok(t.listarRetencoes(p)))
        return;
    QString anterior;
    for (; !t.Eof(); t.Next()) {
        const QString id = t.AsString(QStringLiteral("ID_CONTABANCO_MOV"));
        if (id == anterior)
            continue;
        anterior = id;
        const int l = novaRetencao();
        setRet(l, RetVencimento, t.AsDateTime(QStringLiteral("DT_VENCIMENTO_MOV")).date().toString(Formato));
        if (auto *c = qobject_cast<QComboBox *>(GradeRetencao->cellWidget(l, RetImposto))) {
            const QSignalBlocker b(c);
            c->setCurrentIndex(qMax(0, c->findText(t.AsString(QStringLiteral("ST_NOME_IMP")))));
        }
        setRet(l, RetIdImposto, t.AsString(QStringLiteral("ID_RET_COD_IMP")));
        setRet(l, RetIdFavorecido, t.AsString(QStringLiteral("ID_FAVORECIDO_FAV")));
        setRet(l, RetAliquota, moeda(t.AsCurrency(QStringLiteral("NM_ALIQUOTA_IMP"))));
        setRet(l, RetValorRetido, moeda(t.AsCurrency(QStringLiteral("VL_RET_VALORRETIDO_MOV"))));
        setRet(l, RetSubEmpreitada, moeda(t.AsCurrency(QStringLiteral("VL_RET_SUBEMPREITADA_MOV"))));
        setRet(l, RetMaterial, moeda(t.AsCurrency(QStringLiteral("VL_RET_MATERIAL_MOV"))));
        setRet(l, RetMaoDeObra, moeda(t.AsCurrency(QStringLiteral("VL_RET_MAODEOBRA_MOV"))));
        setRet(l, RetBase, moeda(t.AsCurrency(QStringLiteral("VL_RET_TOTALNF_MOV"))));
        setRet(l, RetComplemento, t.AsString(QStringLiteral("ST_COMPLEMENTO_MOV")));
        setRet(l, RetId, id);
        m_retencoesCarregadas[id].ler(t, TTesourariaClass::colunasDoEditor());
        setRet(l, RetStatus, t.AsString(QStringLiteral("FL_STATUS_MOV")));
        travarRetencao(l, liquidada(ret(l, RetStatus)));
        EdTotalNF->setText(moeda(t.AsCurrency(QStringLiteral("VL_RET_TOTALNF_MOV"))));
    }
    if (GradeRetencao->rowCount() > 0)
        GradeRetencao->setCurrentCell(0, RetVencimento);
}

bool TFormCadDespesas::gravarRetencao(int linha)
{
    if (!DelegadoData::normalizar(ret(linha, RetVencimento))) {
        Dialogs::error(vencimentoInvalido(linha, ret(linha, RetVencimento)));
        return false;
    }
    if (ret(linha, RetIdImposto).isEmpty() || ret(linha, RetVencimento).trimmed().isEmpty())
        return false;
    TTesourariaClass t;
    TKxParams p = t.editarLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("SOMENTE_LEITURA"), retencaoFechada(linha) ? QStringLiteral("1") : QStringLiteral("0"));
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), ret(linha, RetId));
    p.SetParam(QStringLiteral("ID_FAVORECIDO_FAV"), ret(linha, RetIdFavorecido));
    p.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), ret(linha, RetVencimento));
    p.SetParam(QStringLiteral("ID_CONTA_CB"), idContaEscolhida().isEmpty() ? idContaGravada : idContaEscolhida());
    p.SetParam(QStringLiteral("VL_VALOR_MOV"), ret(linha, RetValorRetido));
    p.SetParam(QStringLiteral("FL_STATUS_MOV"), QStringLiteral("0"));
    p.SetParam(QStringLiteral("ID_RET_COD_IMP"), ret(linha, RetIdImposto));
    p.SetParam(QStringLiteral("VL_RET_VALORRETIDO_MOV"), ret(linha, RetValorRetido));
    p.SetParam(QStringLiteral("VL_RET_SUBEMPREITADA_MOV"), ret(linha, RetSubEmpreitada));
    p.SetParam(QStringLiteral("VL_RET_MATERIAL_MOV"), ret(linha, RetMaterial));
    p.SetParam(QStringLiteral("VL_RET_MAODEOBRA_MOV"), ret(linha, RetMaoDeObra));
    p.SetParam(QStringLiteral("VL_RET_TOTALNF_MOV"), ret(linha, RetBase));
    p.BindControl(QStringLiteral("ST_HISTORICO_MOV"), EdHistorico);
    p.SetParam(QStringLiteral("VL_ORIGINAL_MOV"), ret(linha, RetValorRetido));
    p.SetParam(QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"), chaveParcelas);
    int n = 0;
    QString primeiroProd, primeiroDep;
    for (QTableWidget *tab : {FormMovRateio->GridTableRateioProd, FormMovRateio->GridTableRateioDep})
        for (int i = 0; i < tab->rowCount(); ++i) {
            ++n;
            p.SetParamAt(QStringLiteral("MOV_CC.NM_PARTICIPACAO_MOVC"), n,
                         tab->item(i, TFormMovRateio::ColPercentual)->text());
            const QString id = tab->item(i, TFormMovRateio::ColIdCentro)->text();
            p.SetParamAt(QStringLiteral("MOV_CC.ID_CENTROCUSTO_CC"), n, id);
            QString &primeiro = tab == FormMovRateio->GridTableRateioProd ? primeiroProd : primeiroDep;
            if (primeiro.isEmpty())
                primeiro = id;
        }
    QTableWidget *a = FormMovRateio->GridTableRateioApro;
    for (int i = 0; i < a->rowCount(); ++i) {
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.NM_PARTICIPACAO_MOVA"), i + 1,
                     a->item(i, TFormMovRateio::ColPercentual)->text());
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_CONTAS_CONT"), i + 1,
                     a->item(i, TFormMovRateio::ColCodigo)->text());
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ID_PLANOCONTA_PLC"), i + 1,
                     QString::number(planoContasClass::planoPadraoEmpresa()));
        p.SetParamAt(QStringLiteral("MOV_APROPRIACAO.ST_COMPLEMENTO_MOV"), i + 1, ret(linha, RetComplemento));
    }
    p.SetParam(QStringLiteral("APROPRIACAO"),
               a->rowCount() > 0 ? a->item(0, TFormMovRateio::ColCodigo)->text() : QString());
    p.SetParam(QStringLiteral("CCPRODUTO"), primeiroProd);
    p.SetParam(QStringLiteral("CCDEPARTAMENTO"), primeiroDep);
    p.SetParam(QStringLiteral("FAVORECIDO"), ret(linha, RetIdFavorecido));
    const bool nova = ret(linha, RetId).isEmpty();
    // a stored retention is rewritten only over what this window loaded (or last
    // wrote): another clerk's settlement, amount or date stays
    const ValoresCarregados carregada = nova ? ValoresCarregados() : m_retencoesCarregadas.value(ret(linha, RetId));
    QStringList r;
    if (!ResultadoJanela::executar([&] {
            p.CheckParams();
            r = t.editarLancamento(p, carregada);
            return TTesourariaClass::incerta(r) ? QStringList() : r; // told below
        }))
        return false;
    if (TTesourariaClass::incerta(r)) {
        // never written twice: the editor looks it up before saving again, and,
        // found written, takes that row as the one to rewrite
        GravacaoIncerta incerta(QStringLiteral("a retenção de ") + moeda(ler(ret(linha, RetValorRetido)))
                                    + QStringLiteral(" com vencimento em ") + ret(linha, RetVencimento),
                                true, t.conferencia());
        incerta.parcial([this, botao = QPointer<QWidget>(GradeRetencao->cellWidget(linha, RetBotao)),
                         id = t.idGravado(), escrito = t.escrito()](bool gravada) {
            if (!gravada)
                return;
            m_retencoesCarregadas[id] = escrito;
            for (int l = 0; botao && l < GradeRetencao->rowCount(); ++l)
                if (GradeRetencao->cellWidget(l, RetBotao) == botao)
                    setRet(l, RetId, id);
        });
        m_incertas.adicionar(incerta);
        Dialogs::warning(m_incertas.itens().constLast().duvida());
        return false;
    }
    std::function<bool()> &conferencia = nova ? m_conferenciaNova : m_conferenciaRegravada;
    if (!conferencia)
        conferencia = t.conferencia();
    if (nova)
        setRet(linha, RetId, t.AsString(QStringLiteral("ID_CONTABANCO_MOV")));
    m_retencoesCarregadas[ret(linha, RetId)] = t.escrito();
    return true;
}

void TFormCadDespesas::liquidarRetencoes()
{
    if (!editando)
        carregarRetencoes();
    for (int i = 0; i < GradeRetencao->rowCount(); ++i) {
        if (ret(i, RetId).isEmpty() || liquidada(ret(i, RetStatus)))
            continue;
        std::unique_ptr<TFormLiquidarLancamento> janela(TFormLiquidarLancamento::criar(this, m_usuario, m_idEmpresa));
        if (!janela)
            return;
        janela->CbConta->setCurrentIndex(janela->CbConta->findData(idContaEscolhida()));
        if (!janela->liquidar(ret(i, RetId), false, ret(i, RetVencimento), ret(i, RetVencimento), false).isEmpty()) {
            setRet(i, RetStatus, QStringLiteral("1"));
            travarRetencao(i, true);
        }
    }
}

void TFormCadDespesas::excluirRetencao()
{
    const int linha = GradeRetencao->currentRow();
    if (linha < 0) {
        GradeRetencao->setFocus();
        novaRetencao();
        return;
    }
    if (liquidada(ret(linha, RetStatus))) {
        if (Dialogs::confirm(QStringLiteral("Está retenção já foi liquidada. Deseja estorna-la?")))
            estornarRetencao(linha);
        return;
    }
    if (!ret(linha, RetId).isEmpty()) {
        TTesourariaClass t;
        TKxParams p = t.excluirLancamentoGp(m_usuario);
        p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), ret(linha, RetId));
        const QStringList r = t.excluirLancamento(p);
        if (!ResultadoJanela::ok(r))
            return;
        const QString alerta = Principal::valorDaLista(QStringLiteral("alerta"), r).trimmed();
        if (!alerta.isEmpty() && Dialogs::confirm(alerta))
            modoSoRetencoes();
    }
    GradeRetencao->removeRow(linha);
    GradeRetencao->setFocus();
    novaRetencao();
}

bool TFormCadDespesas::estornarRetencao(int linha)
{
    if (ret(linha, RetId).isEmpty() || !liquidada(ret(linha, RetStatus)))
        return false;
    const QString id = ret(linha, RetId);
    TTesourariaClass t;
    TKxParams p = t.estornarLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), id);
    // only the settlement this window loaded: one made again since stays
    ValoresCarregados &carregada = m_retencoesCarregadas[id];
    for (const auto &[coluna, valor] : carregada.itens()) {
        if (coluna == QLatin1String("DT_LIQUIDACAO_MOV")
            && (valor.tipo() == ValorSql::Tipo::Data || valor.tipo() == ValorSql::Tipo::Momento))
            p.SetParam(coluna, valor.comoMomento().date().toString(QStringLiteral("dd/MM/yyyy")));
        else if (coluna == QLatin1String("VL_VALOR_MOV") && valor.tipo() == ValorSql::Tipo::Dinheiro)
            p.SetParam(coluna, KxUteis::CurrencyToText(Currency::fromRaw(valor.comoInteiro())));
    }
    if (!ResultadoJanela::ok(t.estornarLancamento(p)))
        return false; // refused: the row stays settled, so saving leaves it alone
    // reversed here: the next save goes over what the reversal wrote, and over the
    // rest as this window loaded it
    const ValoresCarregados guardada = t.colunasGuardadas(id);
    for (const auto &[coluna, valor] : guardada.itens())
        if (coluna == QLatin1String("DT_LIQUIDACAO_MOV") || coluna == QLatin1String("VL_VALOR_MOV")
            || coluna == QLatin1String("FL_STATUS_MOV"))
            carregada.definir(coluna, valor);
    setRet(linha, RetStatus, QString());
    travarRetencao(linha, false);
    return true;
}
