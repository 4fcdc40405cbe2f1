#include "ReajusteMens.h"

#include "CampoData.h"
#include "Clock.h"
#include "Dialogs.h"
#include "KxUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "dadosSeguranca.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Coluna { Marca, CodCliente, Descricao, UltimoReaj, ValorAnt, ValorReaj, Reajuste, Id, Quantidade, CodMens };

Currency lerMoeda(const QLineEdit *campo)
{
    return campo->text().trimmed().isEmpty() ? Currency() : KxUteis::ToCurrency(campo->text());
}

QString percentual(long double valor)
{
    return QString::asprintf("%.2f%%", static_cast<double>(valor)).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TFormReajusteMens::TFormReajusteMens(QWidget *parent, TDadosSeguranca *usuario)
    : QDialog(parent), m_usuario(usuario ? usuario : usuarioGlobal)
{
    setWindowTitle(QStringLiteral("Reajuste de Mensalidade"));
    auto *menus = new QMenuBar(this);
    QMenu *marcar = menus->addMenu(QStringLiteral("Marcar"));
    QAction *todas = marcar->addAction(QStringLiteral("Marcar todas"));
    todas->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QAction *nenhuma = marcar->addAction(QStringLiteral("Desmarcar todas"));
    nenhuma->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    addActions({todas, nenhuma});
    connect(todas, &QAction::triggered, this, [this] { marcarTodas(true); });
    connect(nenhuma, &QAction::triggered, this, [this] { marcarTodas(false); });

    EdDtInicio = new CampoData(this);
    EdDtFim = new CampoData(this);
    EdDataReajuste = new CampoData(this);
    EdDataReajuste->setData(Clock::today());
    RbTaxa = new QRadioButton(QStringLiteral("Taxa (%)"), this);
    RbValor = new QRadioButton(QStringLiteral("Valor"), this);
    RbTaxa->setChecked(true);
    EdTaxa = new QLineEdit(this);
    EdValor = new QLineEdit(this);
    EdValor->setEnabled(false);
    for (QLineEdit *e : {EdTaxa, EdValor})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), e));
    connect(RbTaxa, &QRadioButton::toggled, this, [this](bool taxa) {
        EdTaxa->setEnabled(taxa);
        EdValor->setEnabled(!taxa);
    });

    ListViewMens = new QTreeWidget(this);
    ListViewMens->setRootIsDecorated(false);
    ListViewMens->setToolTip(QStringLiteral("Duplo clique para alterar o valor"));
    ListViewMens->setHeaderLabels({QString(), QStringLiteral("Cod/Cliente"), QStringLiteral("Descrição"),
                                   QStringLiteral("Último Reaj."), QStringLiteral("Valor ant."), QStringLiteral("Valor Reaj."),
                                   QStringLiteral("Reajuste"), QStringLiteral("ID"), QStringLiteral("Quantidade"),
                                   QStringLiteral("CodMens")});
    for (int c : {Id, Quantidade, CodMens})
        ListViewMens->setColumnHidden(c, true);
    ListViewMens->setColumnWidth(Marca, 30);
    ListViewMens->setColumnWidth(CodCliente, 220);
    ListViewMens->setColumnWidth(Descricao, 160);
    connect(ListViewMens, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { alterarValor(item); });

    BTCarregar = new QPushButton(QStringLiteral("&Carregar novos valores"), this);
    BTProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    BTFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {BTCarregar, BTProcessar, BTFechar})
        b->setAutoDefault(false);
    connect(BTCarregar, &QPushButton::clicked, this, &TFormReajusteMens::carregar);
    connect(BTProcessar, &QPushButton::clicked, this, &TFormReajusteMens::processar);
    connect(BTFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Reajuste de mensalidade com último reajuste entre:"), this));
    periodo->addWidget(EdDtInicio);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(EdDtFim);
    periodo->addStretch();
    auto *tipo = new QGroupBox(QStringLiteral("Tipo de reajuste"), this);
    auto *linhaTipo = new QHBoxLayout(tipo);
    linhaTipo->addWidget(RbTaxa);
    linhaTipo->addWidget(EdTaxa);
    linhaTipo->addWidget(RbValor);
    linhaTipo->addWidget(EdValor);
    linhaTipo->addWidget(new QLabel(QStringLiteral("Data do reajuste:"), tipo));
    linhaTipo->addWidget(EdDataReajuste);
    linhaTipo->addWidget(BTCarregar);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BTProcessar);
    rodape->addWidget(BTFechar);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(periodo);
    layout->addWidget(tipo);
    layout->addWidget(ListViewMens, 1);
    layout->addLayout(rodape);
    resize(900, 520);
}

Currency TFormReajusteMens::reajustado(Currency antigo, bool porTaxa, Currency taxaOuValor)
{
    if (porTaxa)
        return (antigo * (1.0L + taxaOuValor.toLongDouble() / 100.0L)).rounded(4);
    return antigo + taxaOuValor;
}

QString TFormReajusteMens::textoReajuste(Currency antigo, Currency novo) const
{
    if (RbTaxa->isChecked())
        return antigo.isZero() ? percentual(0) : percentual((novo - antigo) / antigo * 100.0L);
    return QStringLiteral("R$ ") + KxUteis::CurrencyToText(novo - antigo);
}

void TFormReajusteMens::carregar()
{
    ListViewMens->clear();
    if (!EdDtInicio->data().isValid() || !EdDtFim->data().isValid()) {
        Dialogs::warning(QStringLiteral("Preenche os campos de data de início e fim."));
        return;
    }
    TKxParams params = m_cobranca.listarMensalidadesReajusteGp(m_usuario);
    params.SetParam(QStringLiteral("DT_INICIO_MENS"), EdDtInicio->text());
    params.SetParam(QStringLiteral("DT_FIM_MENS"), EdDtFim->text());
    if (!ResultadoJanela::executar([&] { return m_cobranca.listarMensalidadesReajuste(params.CheckParams()); }))
        return;
    const bool porTaxa = RbTaxa->isChecked();
    const Currency ajuste = lerMoeda(porTaxa ? EdTaxa : EdValor);
    for (; !m_cobranca.Eof(); m_cobranca.Next()) {
        auto &c = m_cobranca;
        const Currency antigo = c.AsCurrency(QStringLiteral("ST_VALOR_MENS"));
        const Currency novo = reajustado(antigo, porTaxa, ajuste);
        QString codigo = c.AsString(QStringLiteral("ST_SINCRO_SAC")).trimmed();
        if (codigo.isEmpty())
            codigo = c.AsString(QStringLiteral("ID_SACADO_SAC"));
        auto *item = new QTreeWidgetItem(ListViewMens);
        item->setCheckState(Marca, Qt::Checked);
        item->setText(CodCliente, codigo + QStringLiteral(" / ") + c.AsString(QStringLiteral("ST_NOME_SAC")));
        item->setText(Descricao, c.AsString(QStringLiteral("ST_DESCRICAO_MENS")));
        item->setText(UltimoReaj, c.AsDateTime(QStringLiteral("DT_ATUALIZACAO_MENS")).date().toString(QStringLiteral("dd/MM/yy")));
        item->setText(ValorAnt, KxUteis::CurrencyToText(antigo));
        item->setText(ValorReaj, KxUteis::CurrencyToText(novo));
        item->setText(Reajuste, porTaxa ? percentual(ajuste.toLongDouble()) : QStringLiteral("R$ ") + KxUteis::CurrencyToText(ajuste));
        item->setText(Id, c.AsString(QStringLiteral("ID_SACADO_SAC")));
        item->setText(Quantidade, QString::number(KxUteis::ToInt(c.AsString(QStringLiteral("ST_QNTD_MENS")))));
        item->setText(CodMens, c.AsString(QStringLiteral("ID_MENSALIDADE_MENS")));
    }
}

void TFormReajusteMens::alterarValor(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const std::optional<QString> resposta =
        Dialogs::instance().input(QStringLiteral("Zelvarino"), QStringLiteral("Digite um novo valor:"), item->text(ValorReaj));
    if (!resposta)
        return;
    bool ok = false;
    // decimal comma, no thousands separator
    const Currency novo = Currency::fromDecimalText(QString(*resposta).trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok || resposta->contains(QLatin1Char('.')))
        return;
    const Currency antigo = KxUteis::ToCurrency(item->text(ValorAnt));
    item->setText(ValorReaj, KxUteis::CurrencyToText(novo.rounded(4)));
    item->setText(Reajuste, textoReajuste(antigo, novo));
}

void TFormReajusteMens::processar()
{
    for (int i = 0; i < ListViewMens->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListViewMens->topLevelItem(i);
        if (item->checkState(Marca) != Qt::Checked
            || KxUteis::ToCurrency(item->text(ValorReaj)) == KxUteis::ToCurrency(item->text(ValorAnt)))
            continue;
        TKxParams params = m_cobranca.reajustarMensalidadeGp(m_usuario);
        params.SetParam(QStringLiteral("ID_MENSALIDADE_MENS"), item->text(CodMens));
        params.SetParam(QStringLiteral("ST_VALOR_MENS"), item->text(ValorReaj));
        params.SetParam(QStringLiteral("DT_ATUALIZACAO_MENS"), EdDataReajuste->text());
        if (!ResultadoJanela::executar([&] { return m_cobranca.reajustarMensalidade(params.CheckParams()); }))
            return;
    }
    Dialogs::information(QStringLiteral("Mensalidades reajustadas com sucesso."));
}

void TFormReajusteMens::marcarTodas(bool marcar)
{
    for (int i = 0; i < ListViewMens->topLevelItemCount(); ++i)
        ListViewMens->topLevelItem(i)->setCheckState(Marca, marcar ? Qt::Checked : Qt::Unchecked);
}
