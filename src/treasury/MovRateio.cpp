#include "MovRateio.h"

#include "Dialogs.h"
#include "Errors.h"
#include "KxUteis.h"
#include "RateioCalculo.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "SelCentroCusto.h"
#include "SelPlanoContas.h"
#include "TesourariaClass.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TFormMovRateio *FormMovRateio = nullptr;

namespace {

const QString SomaInvalida = QStringLiteral("A coluna atual armazena valores que não podem ser somados.");
const QColor Cinza(183, 183, 183);

QString texto(const QTableWidget *t, int linha, int coluna)
{
    const QTableWidgetItem *item = t->item(linha, coluna);
    return item ? item->text() : QString();
}

void definir(QTableWidget *t, int linha, int coluna, const QString &valor)
{
    if (QTableWidgetItem *item = t->item(linha, coluna))
        item->setText(valor);
    else
        t->setItem(linha, coluna, new QTableWidgetItem(valor));
}

} // namespace

TFormMovRateio::TFormMovRateio(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Rateio"));
    btNovo = new QPushButton(QStringLiteral("Novo item"), this);
    btEditar = new QPushButton(QStringLiteral("Editar"), this);
    btEditar->hide();
    btExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {btNovo, btEditar, btExcluir, btFechar})
        b->setAutoDefault(false);
    auto *barra = new QHBoxLayout;
    barra->addWidget(btNovo);
    barra->addWidget(btEditar);
    barra->addWidget(btExcluir);
    barra->addStretch();

    paginas = new QTabWidget(this);
    const QString abas[] = {QStringLiteral("Rateio Departamento"), QStringLiteral("Rateio Produto/Projeto"),
                            QStringLiteral("Apropriação")};
    for (int a = 0; a < 3; ++a) {
        auto *pagina = new QWidget;
        auto *t = new QTableWidget(0, 6, pagina);
        t->setHorizontalHeaderLabels({QStringLiteral("Conta"), QStringLiteral("%"), QStringLiteral("Valor"),
                                      QStringLiteral("IDCC"),
                                      a == AbaProduto ? QStringLiteral("IdMovCC") : QString(),
                                      QStringLiteral("Complemento")});
        t->setColumnHidden(ColCodigo, true);
        t->setColumnHidden(ColIdCentro, true);
        t->setColumnHidden(ColComplemento, a != AbaApropriacao);
        t->verticalHeader()->hide();
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->horizontalHeader()->setSectionResizeMode(ColConta, QHeaderView::Stretch);
        t->setColumnWidth(ColPercentual, 90);
        t->setColumnWidth(ColValor, 110);
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
        m_tabelas[a] = t;
        cbPercentual[a] = new QCheckBox(QStringLiteral("%"), pagina);
        cbValor[a] = new QCheckBox(QStringLiteral("Valor"), pagina);
        for (QCheckBox *c : {cbPercentual[a], cbValor[a]})
            c->setToolTip(QStringLiteral("Marque esta opção para realizar alterações nesta coluna."));
        cbValor[a]->setChecked(true);
        rodape[a] = new QLabel(pagina);
        rodape[a]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *modos = new QHBoxLayout;
        modos->addWidget(new QLabel(QStringLiteral("Editar coluna:"), pagina));
        modos->addWidget(cbPercentual[a]);
        modos->addWidget(cbValor[a]);
        modos->addStretch();
        modos->addWidget(rodape[a]);
        auto *lp = new QVBoxLayout(pagina);
        lp->addLayout(modos);
        lp->addWidget(t);
        paginas->addTab(pagina, abas[a]);
        // a box set from code runs its handler as a click does
        connect(cbPercentual[a], &QCheckBox::toggled, this, [this, a] { percentualClick(a); });
        connect(cbValor[a], &QCheckBox::toggled, this, [this, a] { valorClick(a); });
        connect(t, &QTableWidget::cellChanged, this, [this, t](int l, int c) { celulaAlterada(t, l, c); });
    }
    GridTableRateioDep = m_tabelas[AbaDepartamento];
    GridTableRateioProd = m_tabelas[AbaProduto];
    GridTableRateioApro = m_tabelas[AbaApropriacao];

    auto *pe = new QHBoxLayout;
    pe->addStretch();
    pe->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(paginas);
    layout->addLayout(pe);
    resize(620, 360);

    connect(paginas, &QTabWidget::currentChanged, this, [this] {
        aplicarEdicao();
        atualizarRodape();
    });
    connect(btNovo, &QPushButton::clicked, this, &TFormMovRateio::novoItem);
    connect(btExcluir, &QPushButton::clicked, this, &TFormMovRateio::excluirItem);
    connect(btFechar, &QPushButton::clicked, this, &TFormMovRateio::fechar);
    aplicarEdicao();
}

TFormMovRateio::~TFormMovRateio()
{
    if (FormMovRateio == this)
        FormMovRateio = nullptr;
}

QTableWidget *TFormMovRateio::tabelaAtual() const
{
    return m_tabelas[qBound(0, paginas->currentIndex(), 2)];
}

void TFormMovRateio::limparTabela(QTableWidget *tabela)
{
    for (int i = tabela->rowCount() - 1; i >= 0; --i)
        tabela->removeRow(i);
    atualizarRodape();
}

TFormMovRateio::Copia TFormMovRateio::copiar() const
{
    Copia copia;
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < m_tabelas[a]->rowCount(); ++i) {
            QList<QTableWidgetItem> linha;
            for (int c = 0; c < m_tabelas[a]->columnCount(); ++c) {
                const QTableWidgetItem *item = m_tabelas[a]->item(i, c);
                linha << (item ? *item : QTableWidgetItem());
            }
            copia.linhas[a] << linha;
        }
    return copia;
}

void TFormMovRateio::restaurar(const Copia &copia)
{
    for (int a = 0; a < 3; ++a) {
        QTableWidget *t = m_tabelas[a];
        const QSignalBlocker bloqueio(t);
        t->setRowCount(0);
        for (const QList<QTableWidgetItem> &linha : copia.linhas[a]) {
            const int i = t->rowCount();
            t->insertRow(i);
            for (int c = 0; c < linha.size(); ++c)
                t->setItem(i, c, new QTableWidgetItem(linha.at(c)));
        }
    }
    atualizarRodape();
}

bool TFormMovRateio::existeItem(const QString &textoItem, QTableWidget *tabela) const
{
    for (int i = 0; i < tabela->rowCount(); ++i)
        if (texto(tabela, i, ColConta).trimmed() == textoItem.trimmed())
            return true;
    return false;
}

bool TFormMovRateio::adicionarRateio(QTableWidget *tabela, const QString &item, const QString &percentual,
                                     const QString &valor, const QString &complemento, bool semComplemento,
                                     const QString &id)
{
    if (existeItem(item, tabela))
        return false;
    const QSignalBlocker bloqueio(tabela);
    const int linha = tabela->rowCount();
    tabela->insertRow(linha);
    definir(tabela, linha, ColConta, item);
    definir(tabela, linha, ColPercentual, percentual);
    definir(tabela, linha, ColValor, KxUteis::CurrencyToText(KxUteis::ToCurrency(valor)));
    const int branco = item.indexOf(QLatin1Char(' '));
    definir(tabela, linha, ColCodigo, branco < 0 ? QString() : item.left(branco));
    definir(tabela, linha, ColIdCentro, id);
    if (!id.trimmed().isEmpty())
        definir(tabela, linha, ColCodigo, id.trimmed());
    definir(tabela, linha, ColComplemento, semComplemento ? QString() : complemento);
    if (QTableWidgetItem *c = tabela->item(linha, ColConta))
        c->setFlags(c->flags() & ~Qt::ItemIsEditable);
    aplicarEdicao();
    atualizarRodape();
    return true;
}

void TFormMovRateio::carregarRateio(const QString &idLancamento, Currency total)
{
    TTesourariaClass tesouraria;
    TKxParams p = tesouraria.listarRateioGp(m_usuario);
    p.SetParam(QStringLiteral("ID_CONTABANCO_MOV"), idLancamento);
    p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(planoContasClass::planoPadraoEmpresa()));
    const QStringList resultado = tesouraria.listarRateio(p);
    if (!manterProdutos)
        limparTabela(GridTableRateioProd);
    if (!manterDepartamentos)
        limparTabela(GridTableRateioDep);
    if (!manterContas)
        limparTabela(GridTableRateioApro);
    if (!ResultadoJanela::ok(resultado))
        return;
    for (; !tesouraria.Eof(); tesouraria.Next()) {
        const int tipo = tesouraria.AsInteger(QStringLiteral("FL_TIPO_CC"));
        const QString item = tesouraria.AsString(QStringLiteral("ST_NOME_CC")) + QLatin1Char(' ')
                             + tesouraria.AsString(QStringLiteral("ST_DESCRICAO_CC"));
        const QString percentual = tesouraria.AsString(QStringLiteral("NM_PARTICIPACAO_MOVC"));
        const Currency valor = total * RateioCalculo::percentual(percentual).toLongDouble() / 100.0L;
        const QString valorTexto = KxUteis::CurrencyToText(valor);
        const QString idCentro = tesouraria.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC")).trimmed();
        if (tipo == 0 || tipo == 1) {
            QTableWidget *t = tipo == 0 ? GridTableRateioDep : GridTableRateioProd;
            const bool manter = tipo == 0 ? manterDepartamentos : manterProdutos;
            if (!manter && !idCentro.isEmpty())
                adicionarRateio(t, item, percentual, valorTexto, QString(), true, idCentro);
        } else if (tipo == 10 && !manterContas) {
            // the same account may hold two shares: no duplicate test here
            QTableWidget *t = GridTableRateioApro;
            const QSignalBlocker bloqueio(t);
            const int linha = t->rowCount();
            t->insertRow(linha);
            definir(t, linha, ColConta, item);
            definir(t, linha, ColPercentual, percentual);
            definir(t, linha, ColValor, valorTexto);
            definir(t, linha, ColCodigo, tesouraria.AsString(QStringLiteral("ST_NOME_CC")));
            definir(t, linha, ColIdCentro, QString());
            definir(t, linha, ColComplemento, tesouraria.AsString(QStringLiteral("ST_COMPLEMENTO_MOV")));
            t->item(linha, ColConta)->setFlags(t->item(linha, ColConta)->flags() & ~Qt::ItemIsEditable);
        }
    }
    aplicarEdicao();
    atualizarRodape();
}

void TFormMovRateio::mostrarSomente(int aba)
{
    for (int a = 0; a < 3; ++a)
        paginas->setTabVisible(a, a == aba);
    paginas->setCurrentIndex(aba);
}

void TFormMovRateio::somenteLeitura(bool sim)
{
    btNovo->setEnabled(!sim);
    btEditar->setEnabled(!sim);
    btExcluir->setEnabled(!sim);
    GridTableRateioApro->setEditTriggers(sim ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                   | QAbstractItemView::AnyKeyPressed);
    cbValor[AbaApropriacao]->setVisible(!sim);
    cbPercentual[AbaApropriacao]->setEnabled(!sim);
}

Currency TFormMovRateio::somarColuna(QTableWidget *tabela, int coluna) const
{
    Currency s;
    for (int i = 0; i < tabela->rowCount(); ++i) {
        bool ok = false;
        const RateioCalculo::Celula c = RateioCalculo::ler(texto(tabela, i, coluna), &ok);
        if (!ok)
            throw KxError(SomaInvalida);
        if (c)
            s += *c;
    }
    return s;
}

// Column cells as the arithmetic reads them; a cell that is no number raises.
static QList<RateioCalculo::Celula> coluna(const QTableWidget *tabela, int c)
{
    QList<RateioCalculo::Celula> r;
    for (int i = 0; i < tabela->rowCount(); ++i) {
        bool ok = false;
        r << RateioCalculo::ler(texto(tabela, i, c), &ok);
        if (!ok)
            throw KxError(SomaInvalida);
    }
    return r;
}

void TFormMovRateio::escreverColuna(QTableWidget *tabela, int c, const QList<RateioCalculo::Celula> &celulas,
                                    bool percentual)
{
    const QSignalBlocker bloqueio(tabela);
    for (int i = 0; i < celulas.size(); ++i)
        if (celulas.at(i))
            definir(tabela, i, c,
                    percentual ? RateioCalculo::textoPercentual(*celulas.at(i), 6)
                               : KxUteis::CurrencyToText(*celulas.at(i)));
}

void TFormMovRateio::normalizarPercentuais(QTableWidget *tabela)
{
    escreverColuna(tabela, ColPercentual, RateioCalculo::normalizar(coluna(tabela, ColPercentual)), true);
}

void TFormMovRateio::recalcular(QTableWidget *tabela, int direcao)
{
    if (direcao == 0) {
        escreverColuna(tabela, ColValor, RateioCalculo::valoresDePercentuais(valorTotal, coluna(tabela, ColPercentual)),
                       false);
    } else {
        const Currency valores = somarColuna(tabela, ColValor);
        if (valorTotal.isZero())
            valorTotal = valores;
        // values that are all zero say nothing about the shares: the percentages stay
        if (!valorTotal.isZero() && !valores.isZero())
            escreverColuna(tabela, ColPercentual,
                           RateioCalculo::percentuaisDeValores(valorTotal, coluna(tabela, ColValor)), true);
    }
    atualizarRodape();
}

void TFormMovRateio::aplicarEdicao()
{
    for (int a = 0; a < 3; ++a) {
        QTableWidget *t = m_tabelas[a];
        const QSignalBlocker bloqueio(t);
        for (int i = 0; i < t->rowCount(); ++i)
            for (int c : {int(ColPercentual), int(ColValor)}) {
                QTableWidgetItem *item = t->item(i, c);
                if (!item)
                    continue;
                const bool editavel = c == ColPercentual ? cbPercentual[a]->isChecked() : cbValor[a]->isChecked();
                item->setFlags(editavel ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(editavel ? QBrush() : QBrush(Cinza));
            }
    }
}

void TFormMovRateio::percentualClick(int a)
{
    if (m_ocupado)
        return;
    try {
        aplicarEdicao();
        QTableWidget *t = m_tabelas[a];
        if (cbPercentual[a]->isChecked()) {
            const Currency s = somarColuna(t, ColValor);
            if (!s.isZero())
                valorTotal = s;
            normalizarPercentuais(t);
            cbValor[a]->setChecked(false);
        } else {
            normalizarPercentuais(t);
            recalcular(t, 0);
        }
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    atualizarRodape();
}

void TFormMovRateio::valorClick(int a)
{
    if (m_ocupado)
        return;
    try {
        aplicarEdicao();
        if (cbValor[a]->isChecked())
            cbPercentual[a]->setChecked(false);
        else
            recalcular(m_tabelas[a], 1);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    atualizarRodape();
}

void TFormMovRateio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        recalcular(tabelaAtual(), 0);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    aplicarEdicao();
}

void TFormMovRateio::novoItem()
{
    QTableWidget *t = tabelaAtual();
    if (t == GridTableRateioApro)
        selContaCategoria();
    else
        adicionarCentroCusto(t);
    try {
        const Currency s = somarColuna(t, ColValor);
        if (!s.isZero())
            valorTotal = s;
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
}

void TFormMovRateio::adicionarCentroCusto(QTableWidget *tabela)
{
    TFormSelCentroCusto seletor(this, m_usuario);
    seletor.paginas->setTabVisible(tabela == GridTableRateioDep ? 1 : 0, false);
    seletor.paginas->setCurrentIndex(tabela == GridTableRateioDep ? 0 : 1);
    if (seletor.exec() != QDialog::Accepted)
        return;
    for (const QString &linha : seletor.selecionados()) {
        QString item, id;
        for (const QString &par : linha.split(QLatin1Char(';'))) {
            if (par.startsWith(QLatin1String("ID_DESCRICAO_MOV=")))
                item = par.mid(17);
            else if (par.startsWith(QLatin1String("ID_CENTROCUSTO_MOV=")))
                id = par.mid(19);
        }
        if (existeItem(item, tabela))
            break;
        adicionarRateio(tabela, item, QStringLiteral("0,00"), QStringLiteral("0,00"), QString(), true, id);
    }
}

void TFormMovRateio::selContaCategoria()
{
    TFormSelPlanoContas &seletor = planoContasClass::seletorContas();
    if (!seletor.selecionarConta(-1))
        return;
    QTableWidget *t = GridTableRateioApro;
    try {
        const Currency valores = somarColuna(t, ColValor), percentuais = somarColuna(t, ColPercentual);
        const QSignalBlocker bloqueio(t);
        const int linha = t->rowCount();
        t->insertRow(linha);
        definir(t, linha, ColConta, seletor.contaSelecionada + QLatin1Char(' ') + seletor.descricaoSelecionada);
        definir(t, linha, ColPercentual, QString());
        definir(t, linha, ColValor, QString());
        definir(t, linha, ColCodigo, seletor.contaSelecionada);
        definir(t, linha, ColIdCentro, QString());
        definir(t, linha, ColComplemento, QString());
        t->item(linha, ColConta)->setFlags(t->item(linha, ColConta)->flags() & ~Qt::ItemIsEditable);
        // the new share takes what the others leave
        if (cbValor[AbaApropriacao]->isChecked())
            definir(t, linha, ColValor, KxUteis::CurrencyToText(valorTotal - valores));
        else if (cbPercentual[AbaApropriacao]->isChecked())
            definir(t, linha, ColPercentual,
                    RateioCalculo::textoPercentual(Currency::fromUnits(100) - percentuais, 6));
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    aplicarEdicao();
    atualizarRodape();
}

void TFormMovRateio::excluirItem()
{
    QTableWidget *t = tabelaAtual();
    if (t->currentRow() < 0)
        return;
    t->removeRow(t->currentRow());
    try {
        valorTotal = somarColuna(t, ColValor);
    } catch (const KxError &e) {
        Dialogs::error(e.message());
    }
    atualizarRodape();
}

void TFormMovRateio::manterTabelas()
{
    manterContas = manterDepartamentos = manterProdutos = true;
}

void TFormMovRateio::fechar()
{
    const int a = qBound(0, paginas->currentIndex(), 2);
    manterTabelas();
    // switched twice: the mode ends as it began, both columns recomputed
    cbPercentual[a]->setChecked(!cbPercentual[a]->isChecked());
    cbPercentual[a]->setChecked(!cbPercentual[a]->isChecked());
    try {
        const Currency s = somarColuna(tabelaAtual(), ColValor);
        if (!s.isZero())
            valorTotal = s;
    } catch (const KxError &e) {
        Dialogs::error(e.message());
        return;
    }
    accept();
}

void TFormMovRateio::celulaAlterada(QTableWidget *tabela, int linha, int coluna)
{
    if (coluna != ColPercentual && coluna != ColValor)
        return;
    if (texto(tabela, linha, coluna).trimmed() == QLatin1String("-")) {
        Dialogs::error(QStringLiteral("\"-\" não é um valor válido"));
        const QSignalBlocker bloqueio(tabela);
        definir(tabela, linha, coluna, QStringLiteral("0,00"));
    }
    atualizarRodape();
}

void TFormMovRateio::atualizarRodape()
{
    for (int a = 0; a < 3; ++a) {
        try {
            rodape[a]->setText(QStringLiteral("Total: ")
                               + KxUteis::CurrencyToText(somarColuna(m_tabelas[a], ColPercentual))
                               + QStringLiteral("%    Valor: ")
                               + KxUteis::CurrencyToText(somarColuna(m_tabelas[a], ColValor)));
        } catch (const KxError &) {
            rodape[a]->setText(SomaInvalida);
        }
    }
}
