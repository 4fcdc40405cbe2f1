#include "CadDespesas.h"
#include "CadDespesasTextos.h"

#include "CampoData.h"
#include "ContaBancoClass.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "KxParams.h"
#include "MovRateio.h"
#include "ResultadoJanela.h"
#include "SelCentroCusto.h"
#include "TesourariaClass.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

// Opening the entry editor: the entry, or the occurrence of a recurring template,
// read into the fields and the apportionment editor.

using namespace CadDespesasTextos;

bool TFormCadDespesas::abrir(const QString &id)
{
    bool ok = true;
    try {
        if (id != QLatin1String("0") && !id.isEmpty()) {
            TKxParams p = m_tesouraria->listarLancamentoGp(m_usuario);
            p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), id);
            if (!ResultadoJanela::ok(m_tesouraria->listarLancamento(p)) || m_tesouraria->Eof())
                ok = false;
            else {
                chaveParcelas = m_tesouraria->AsString(QStringLiteral("ST_MD5PARCELA_MOV"));
                EdVencimento->setData(dataOcorrencia);
                idLancamento = m_tesouraria->AsString(QStringLiteral("ID_CONTABANCO_MOV"));
            }
        }
        if (ok) {
            prepararCentrosCusto();
            carregarContasBancarias();
            if (editando)
                ok = carregarLancamento();
            // what the entry is as stored decides, not the cash book's copy of it
            if (ok && somenteLeitura)
                habilitarControles(false);
            ignorarMudancaConta = !EdConta->text().trimmed().isEmpty();
            sincronizarConta();
        }
    } catch (const KxError &e) {
        Dialogs::warning(e.message());
        ok = false;
    }
    if (!ok)
        reject();
    return ok;
}

void TFormCadDespesas::prepararCentrosCusto()
{
    TFormSelCentroCusto seletor(this, m_usuario);
    const QSignalBlocker a(CbCCProduto), b(CbCCDepartamento);
    seletor.carregarCentrosCusto(CbCCProduto, 1);
    seletor.carregarCentrosCusto(CbCCDepartamento, 0);
    if (!editando)
        for (QComboBox *c : {CbCCProduto, CbCCDepartamento})
            if (c->currentIndex() >= 0) {
                centroCustoAlterado(c);
                sincronizarCentroCusto(tabelaDo(c), c);
            }
    for (QComboBox *c : {CbCCProduto, CbCCDepartamento})
        if (c->currentIndex() < 0 && c->count() > 0) {
            c->setCurrentIndex(0);
            if (!editando)
                centroCustoAlterado(c);
        }
}

void TFormCadDespesas::carregarContasBancarias()
{
    CbContaBanco->clear();
    int idEmpresa = m_idEmpresa;
    if (!idEmpresa && empresaGlobal)
        idEmpresa = empresaGlobal->idEmpresa();
    TContaBanco contas;
    if (contas.carregarContas(idEmpresa, false))
        for (; !contas.Eof(); contas.Next())
            CbContaBanco->addItem(contas.AsString(QStringLiteral("ST_DESCRICAO_CB")),
                                  contas.AsString(QStringLiteral("ID_CONTA_CB")));
    if (editando && contaDoCaixa > 0 && contaDoCaixa - 1 < CbContaBanco->count())
        CbContaBanco->setCurrentIndex(contaDoCaixa - 1);
    else
        CbContaBanco->setCurrentIndex(CbContaBanco->count() > 0 ? 0 : -1);
}

bool TFormCadDespesas::carregarLancamento()
{
    ignorarMudancaConta = true;
    carregandoRateio = true;
    // an entry is edited one instalment at a time
    findChild<QWidget *>(QStringLiteral("painelParcelas"))->hide();
    findChild<QWidget *>(QStringLiteral("lbTotal"))->hide();
    paginas->setTabVisible(paginas->indexOf(TabRetencao), true);
    TKxParams p = m_tesouraria->listarLancamentoGp(m_usuario);
    p.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chaveParcelas);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
    if (!ResultadoJanela::ok(m_tesouraria->listarLancamento(p)))
        return false;
    if (m_tesouraria->Eof()) {
        Dialogs::warning(QStringLiteral("Impossível lista os lançamentos."));
        return false;
    }
    TTesourariaClass &t = *m_tesouraria;
    const bool modelo = t.AsInteger(QStringLiteral("FL_VIRTUAL_MOV")) == 1;
    if (modelo) {
        paginas->setTabVisible(paginas->indexOf(TabRetencao), false);
        paginas->setCurrentWidget(TabPrincipal);
        const Dialogs::Button resposta = Dialogs::ask(QStringLiteral("Deseja editar todas as movimentações futuras?"));
        if (resposta == Dialogs::Cancel)
            return false;
        if (resposta == Dialogs::Yes) {
            vencimentoDoModelo = t.AsDateTime(QStringLiteral("DT_VENCIMENTO_MOV")).date();
            if (!EdVencimento->data().isValid())
                EdVencimento->setData(vencimentoDoModelo);
            vencimentoMostrado = EdVencimento->data();
            EdInicio->setText(t.AsDateTime(QStringLiteral("DT_PERIODICIDADEINICIO_MOV")).date().toString(Formato));
            const QDate fim = t.AsDateTime(QStringLiteral("DT_PERIODICIDADEFIM_MOV")).date();
            if (fim.isValid())
                EdFinal->setText(fim.toString(Formato));
            if (QAbstractButton *b = RgPeriodicidade->button(t.AsInteger(QStringLiteral("FL_PERIODICIDADE_MOV"))))
                b->setChecked(true);
        } else {
            TTesourariaClass ocorrencia;
            TKxParams m = ocorrencia.materializarOcorrenciaGp(m_usuario);
            m.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
            m.SetParam(QStringLiteral("IS_EDITAR"), QStringLiteral("1"));
            // the day the cash book showed and the clerk clicked: its rule already
            // clips a day the month lacks, and keeps it clipped
            m.SetParam(QStringLiteral("DT_VENCIMENTO_MOV"), dataOcorrencia.toString(Formato));
            if (!ResultadoJanela::ok(ocorrencia.materializarOcorrencia(m)))
                return false;
            chaveParcelas = ocorrencia.AsString(QStringLiteral("ST_MD5PARCELA_MOV"));
            idLancamento = ocorrencia.AsString(QStringLiteral("ID_CONTABANCO_MOV"));
            return carregarLancamento();
        }
    } else {
        paginas->setTabVisible(paginas->indexOf(TabPeriodicidade), false);
    }

    carregado.ler(t, TTesourariaClass::colunasDoEditor());
    t.lerRateioCarregado(carregado, idLancamento);
    somenteLeitura = liquidada(t.AsString(QStringLiteral("FL_STATUS_MOV")).trimmed());
    const Currency valor = t.AsCurrency(QStringLiteral("VL_VALOR_MOV"));
    {
        const QSignalBlocker b(CbNatureza);
        CbNatureza->setCurrentIndex(valor.isNegative() ? 1 : 0);
    }
    EdValor->setText(moeda(valor));
    EdHistorico->setText(t.AsString(QStringLiteral("ST_HISTORICO_MOV")));
    idFavorecido = t.AsString(QStringLiteral("ID_FAVORECIDO_FAV"));
    if (!modelo)
        EdVencimento->setData(t.AsDateTime(QStringLiteral("DT_VENCIMENTO_MOV")).date());
    const QString fantasia = t.AsString(QStringLiteral("ST_FANTASIA_FAV"));
    EdFavorecido->setText(fantasia.isEmpty() ? t.AsString(QStringLiteral("ST_NOME_FAV")) : fantasia);
    {
        const QSignalBlocker b(EdConta);
        EdConta->setText(t.AsString(QStringLiteral("ST_CONTAS_CONT")).trimmed());
    }
    for (int a = 0; a < 3; ++a)
        FormMovRateio->limparTabela(FormMovRateio->tabela(a));
    EdDescricaoConta->setText(t.AsString(QStringLiteral("ST_DESCRICAO_CONT")).trimmed());
    // by its id: two accounts may share a description
    const int banco = CbContaBanco->findData(t.AsString(QStringLiteral("ID_CONTA_CB")));
    CbContaBanco->setCurrentIndex(banco);

    const QString idConta = t.AsString(QStringLiteral("ID_CONTA_CB"));
    const bool retencao = !t.AsString(QStringLiteral("ID_RET_COD_IMP")).trimmed().isEmpty();
    int produtos = 0, departamentos = 0, contas = 0;
    if (retencao) {
        EdTotal->clear();
        btExcluir->hide();
        paginas->setTabVisible(paginas->indexOf(TabPeriodicidade), false);
        paginas->setTabVisible(paginas->indexOf(TabPrincipal), false);
        modoRetencao = true;
        chaveParcelas = t.AsString(QStringLiteral("ST_RET_ORIGEMMD5PARCELA_MOV"));
        if (banco < 0)
            idContaGravada = idConta;
        lerRateio(&produtos, &departamentos, &contas);
        carregarRetencoes();
        totalNotaFiscal();
        return true;
    }
    EdDocumento->setText(t.AsString(QStringLiteral("ST_DOCUMENTO_MOV")));
    if (banco < 0) {
        CbContaBanco->setEnabled(false);
        idContaGravada = idConta;
        cbLiquidarPrimeira->setEnabled(false);
    }
    chaveParcelas = t.AsString(QStringLiteral("ST_MD5PARCELA_MOV"));
    lerRateio(&produtos, &departamentos, &contas);
    TTesourariaClass totais;
    TKxParams v = totais.valorTotalParcelasGp(m_usuario);
    v.SetParam(QStringLiteral("ST_MD5PARCELA_MOV"), chaveParcelas);
    if (!chaveParcelas.isEmpty() && !ResultadoJanela::falhou(totais.valorTotalParcelas(v)) && !totais.Eof())
        EdTotal->setText(moeda(totais.AsCurrency(QStringLiteral("VALOR_TOTAL"))));
    FormMovRateio->carregarRateio(idLancamento, ler(EdValor->text()));

    for (auto [combo, n] : {std::pair{CbCCProduto, produtos}, std::pair{CbCCDepartamento, departamentos}})
        if (n > 1) {
            const QSignalBlocker b(combo);
            combo->addItem(MaisDeUmItem);
            combo->setCurrentIndex(combo->count() - 1);
            combo->setEnabled(false);
            btSelConta->setEnabled(false);
        }
    if (FormMovRateio->GridTableRateioApro->rowCount() > 1) {
        const QSignalBlocker b(EdConta);
        EdConta->clear();
        EdDescricaoConta->setText(MaisDeUmItem);
        EdComplemento->setText(MaisDeUmItem);
        EdComplemento->setEnabled(false);
        btSelConta->setEnabled(false);
    }
    carregarRetencoes();
    totalNotaFiscal();
    calcularBase(ler(EdTotalNF->text()));
    periodoAlterado();
    naturezaAlterada();
    return true;
}

void TFormCadDespesas::lerRateio(int *produtos, int *departamentos, int *contas)
{
    TTesourariaClass &t = *m_tesouraria;
    const Currency valor = t.AsCurrency(QStringLiteral("VL_VALOR_MOV"));
    for (t.First(); !t.Eof(); t.Next()) {
        const QString tipo = t.AsString(QStringLiteral("FL_TIPO_CC")).trimmed();
        if (tipo == QLatin1String("1") || tipo == QLatin1String("0")) {
            QComboBox *combo = tipo == QLatin1String("1") ? CbCCProduto : CbCCDepartamento;
            const QString item = t.AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char(' ')
                                 + t.AsString(QStringLiteral("ST_DESCRICAO_CC"));
            if (FormMovRateio->adicionarRateio(tabelaDo(combo), item, t.AsString(QStringLiteral("NM_PARTICIPACAO_MOVC")),
                                               QString(), QString(), true,
                                               t.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC")))) {
                const QSignalBlocker b(combo);
                combo->setCurrentIndex(combo->findText(item, Qt::MatchExactly));
                ++*(tipo == QLatin1String("1") ? produtos : departamentos);
            }
        }
        const QString conta = t.AsString(QStringLiteral("ST_CONTAS_CONT")).trimmed();
        if (!conta.isEmpty()) {
            QString percentual = t.AsString(QStringLiteral("NM_PARTICIPACAO_MOVA"));
            const Currency v = valor * KxUteis::ToFloat(QString(percentual).replace(QLatin1Char('.'), QLatin1Char(','))) / 100.0L;
            if (FormMovRateio->adicionarRateio(FormMovRateio->GridTableRateioApro,
                                               conta + QLatin1Char(' ') + t.AsString(QStringLiteral("ST_DESCRICAO_CONT")),
                                               percentual, moeda(v), QString(), true, QString())) {
                const QSignalBlocker b(EdConta);
                EdConta->setText(conta);
                EdDescricaoConta->setText(t.AsString(QStringLiteral("ST_DESCRICAO_CONT")).trimmed());
                EdComplemento->setText(t.AsString(QStringLiteral("ST_COMPLEMENTO_MOV")));
            }
            ++*contas;
        }
    }
    t.First();
}
