#include "ImprimirLote.h"

#include "Carregando.h"
#include "Clock.h"
#include "CobrancaClass.h"
#include "Dialogs.h"
#include "ImpressaoPrincipal.h"
#include "KxUteis.h"
#include "MenuPrincipal.h"
#include "Principal.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResultadoJanela.h"
#include "kxxml.h"
#include "SacadoClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Secao = QStringLiteral("ImpressaoEmLote");

QString ler(const QString &chave)
{
    return Principal::lerIniGlobal(Secao, chave);
}

void gravar(const QString &chave, const QString &valor)
{
    Principal::gravarIniGlobal(Secao, chave, true, valor);
}

QToolButton *botao(QWidget *pai, const QString &texto)
{
    auto *b = new QToolButton(pai);
    b->setText(texto);
    return b;
}

} // namespace

TFormImprimirLote::TFormImprimirLote(TFormPrincipal &principal) : QDialog(&principal), m_principal(principal)
{
    setWindowTitle(QStringLiteral("Impressão de cobranças em lote"));
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    raiz->addLayout(form);

    CbFiltro = new QComboBox(this);
    CbFiltro->addItems({QStringLiteral("1. Todas as cobranças"), QStringLiteral("2. Cobranças pendentes"),
                        QStringLiteral("3. Cobranças liquidadas"), QStringLiteral("4. Cobranças vencidas"),
                        QStringLiteral("5. Cobranças canceladas")});
    form->addRow(QStringLiteral("Filtro:"), CbFiltro);
    EdFiltro = new QLineEdit(this);
    form->addRow(QStringLiteral("Máx. de cobranças:"), EdFiltro);
    Edit1 = new QLineEdit(this);
    form->addRow(QStringLiteral("Lote de cobranças:"), Edit1);
    CbGrupos = new QComboBox(this);
    CbGrupos->addItem(QStringLiteral("Todos os grupos"));
    form->addRow(QStringLiteral("Grupo:"), CbGrupos);

    auto *linhaMes = new QHBoxLayout;
    cbFiltroVencCanc = new QComboBox(this);
    cbFiltroVencCanc->addItems({QStringLiteral("Vencimento"), QStringLiteral("Rec. / Canc.")});
    EdVencimento = new QLineEdit(this);
    EdVencimento->setPlaceholderText(QStringLiteral("MM/AAAA"));
    EdVencimento->installEventFilter(this);
    QToolButton *anterior = botao(this, QStringLiteral("<")), *proximo = botao(this, QStringLiteral(">")),
                *limparMes = botao(this, QStringLiteral("X"));
    linhaMes->addWidget(cbFiltroVencCanc);
    linhaMes->addWidget(anterior);
    linhaMes->addWidget(EdVencimento, 1);
    linhaMes->addWidget(proximo);
    linhaMes->addWidget(limparMes);
    form->addRow(QStringLiteral("Mês:"), linhaMes);

    auto *linhaSacado = new QHBoxLayout;
    EdSacado = new QLineEdit(this);
    EdSacado->setToolTip(QStringLiteral("Digite o código do cliente e pressione enter"));
    EdSacado->installEventFilter(this);
    QToolButton *procurar = botao(this, QStringLiteral("...")), *btLimparSacado = botao(this, QStringLiteral("X"));
    linhaSacado->addWidget(EdSacado, 1);
    linhaSacado->addWidget(procurar);
    linhaSacado->addWidget(btLimparSacado);
    form->addRow(QStringLiteral("Cliente:"), linhaSacado);

    auto *linhaDias = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Não incluir clientes com boletos vencidos a mais de"), this);
    EDDias = new QLineEdit(this);
    EDDias->setMaximumWidth(50);
    linhaDias->addWidget(CheckBox1);
    linhaDias->addWidget(EDDias);
    linhaDias->addWidget(new QLabel(QStringLiteral("dias."), this));
    linhaDias->addStretch();
    raiz->addLayout(linhaDias);
    CheckBox2 = new QCheckBox(QStringLiteral("Imprimir apenas boletos não impressos"), this);
    raiz->addWidget(CheckBox2);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    Button1 = new QPushButton(QStringLiteral("&Imprimir"), this);
    Button1->setDefault(true);
    BtFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addWidget(Button1);
    botoes->addWidget(BtFechar);
    raiz->addLayout(botoes);

    connect(Button1, &QPushButton::clicked, this, &TFormImprimirLote::Button1Click);
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(anterior, &QToolButton::clicked, this, [this] { mudarMes(-1); });
    connect(proximo, &QToolButton::clicked, this, [this] { mudarMes(1); });
    connect(limparMes, &QToolButton::clicked, EdVencimento, &QLineEdit::clear);
    connect(procurar, &QToolButton::clicked, this, &TFormImprimirLote::escolherSacado);
    connect(btLimparSacado, &QToolButton::clicked, this, [this] {
        limparSacado();
        EdSacado->clear();
    });
    connect(EdSacado, &QLineEdit::returnPressed, this, &TFormImprimirLote::sacadoDigitado);
    connect(CbGrupos, &QComboBox::currentIndexChanged, this, [this](int item) {
        // a group and a customer are never chosen together
        if (item > 0) {
            limparSacado();
            EdSacado->clear();
        }
    });

    lerConfiguracoes();
    m_principal.loteImpressao = 0;
}

void TFormImprimirLote::lerConfiguracoes()
{
    const int filtro = KxUteis::ToInt(ler(QStringLiteral("cbFiltro")));
    CbFiltro->setCurrentIndex(ler(QStringLiteral("cbFiltro")).isEmpty() || filtro < 0 || filtro > 4 ? 1 : filtro);
    const QString maximo = ler(QStringLiteral("EdFiltro"));
    EdFiltro->setText(maximo.isEmpty() ? QStringLiteral("1000") : maximo);
    const QString lotes = ler(QStringLiteral("Edit1"));
    Edit1->setText(lotes.isEmpty() ? QStringLiteral("1") : lotes);
    EdVencimento->setText(ler(QStringLiteral("edVencimento")));
    cbFiltroVencCanc->setCurrentIndex(qBound(0, KxUteis::ToInt(ler(QStringLiteral("cbFiltroVencCanc"))), 1));
    CheckBox1->setChecked(KxUteis::ToBool(ler(QStringLiteral("CheckBox1"))));
    EDDias->setText(ler(QStringLiteral("EdDias")));
    CheckBox2->setChecked(KxUteis::ToBool(ler(QStringLiteral("CheckBox2"))));
}

void TFormImprimirLote::gravarConfiguracoes()
{
    const auto sn = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    gravar(QStringLiteral("cbFiltro"), QString::number(CbFiltro->currentIndex()));
    gravar(QStringLiteral("EdFiltro"), EdFiltro->text());
    gravar(QStringLiteral("Edit1"), Edit1->text());
    gravar(QStringLiteral("cbGrupos"), QString::number(CbGrupos->currentIndex()));
    gravar(QStringLiteral("edVencimento"), EdVencimento->text());
    gravar(QStringLiteral("cbFiltroVencCanc"), QString::number(cbFiltroVencCanc->currentIndex()));
    gravar(QStringLiteral("CheckBox1"), sn(CheckBox1->isChecked()));
    gravar(QStringLiteral("EdDias"), EDDias->text());
    gravar(QStringLiteral("CheckBox2"), sn(CheckBox2->isChecked()));
}

void TFormImprimirLote::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (m_gruposCarregados)
        return;
    m_gruposCarregados = true;
    for (int i = 1; i < m_principal.CbGrupos->count(); ++i)
        CbGrupos->addItem(m_principal.CbGrupos->itemText(i));
    const int grupo = KxUteis::ToInt(ler(QStringLiteral("cbGrupos")));
    if (grupo > 0 && grupo < CbGrupos->count())
        CbGrupos->setCurrentIndex(grupo);
}

bool TFormImprimirLote::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdVencimento
        && (evento->type() == QEvent::MouseButtonDblClick || evento->type() == QEvent::KeyPress)) {
        const QDate inicial = EdVencimento->text().isEmpty()
                                  ? QDate()
                                  : QDate::fromString(QStringLiteral("01/") + EdVencimento->text(),
                                                      EdVencimento->text().size() > 5 ? QStringLiteral("dd/MM/yyyy")
                                                                                      : QStringLiteral("dd/MM/yy"));
        if (const auto data = Dialogs::instance().date(QStringLiteral("Vencimento"), inicial))
            EdVencimento->setText(data->toString(QStringLiteral("MM/yyyy")));
        return true;
    }
    if (objeto == EdSacado && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            return false;
        if (!idSacado.isEmpty()) {
            limparSacado();
            EdSacado->clear();
        }
        const QString texto = tecla->text();
        if (tecla->key() == Qt::Key_Backspace || (texto.size() == 1 && texto.at(0).isDigit()) || texto.isEmpty())
            return false;
        Dialogs::information(QStringLiteral("Esse campo é apenas para procura pelo código.\r\nClique no botão ao "
                                            "lado caso queira fazer outro tipo de pesquisa."));
        return true;
    }
    if (objeto == EdSacado && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        EdSacado->setText(textoSacado);
    return QDialog::eventFilter(objeto, evento);
}

void TFormImprimirLote::mudarMes(int delta)
{
    const QString texto = EdVencimento->text().trimmed();
    QDate mes = QDate::fromString(QStringLiteral("01/") + texto,
                                  texto.size() > 5 ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
    if (mes.isValid() && texto.size() <= 5 && mes.year() < 1950)
        mes = mes.addYears(100);
    mes = mes.isValid() ? mes.addMonths(delta) : Clock::today();
    EdVencimento->setText(mes.toString(QStringLiteral("MM/yy")));
}

void TFormImprimirLote::sacadoDigitado()
{
    const QString codigo = EdSacado->text().trimmed();
    if (codigo.isEmpty())
        return;
    TSacado().buscarNomePorCodigo(codigo, idSacado, textoSacado);
    EdSacado->setText(textoSacado);
}

void TFormImprimirLote::escolherSacado()
{
    if (!seletorSacado) {
        Dialogs::information(MenuPrincipal::Indisponivel);
        return;
    }
    if (seletorSacado(*this)) {
        EdSacado->setText(textoSacado);
        CbGrupos->setCurrentIndex(0);
    }
}

void TFormImprimirLote::Button1Click()
{
    gravarConfiguracoes();
    m_principal.imprimirLote(*this);
    if (fecharAoTerminar)
        accept();
}

// ---------------------------------------------------------------- the main window's part

void TFormPrincipal::Imprimiremlote1Click()
{
    if (!Principal::temAcesso(17)) {
        Dialogs::information(QStringLiteral("Acesso não permitido."));
        return;
    }
    TFormImprimirLote dialogo(*this);
    dialogo.exec();
}

void TFormPrincipal::imprimirLote(TFormImprimirLote &dialogo)
{
    const int tamanho = KxUteis::ToInt(dialogo.EdFiltro->text());
    TCobranca cobranca;
    TKxParams params = cobranca.listarCobrancasGp(usuarioGlobal);
    params.SetParam(QStringLiteral("LIMITE_BOL"), QString::number(tamanho));
    // The batches follow one another: the n-th skips the charges of the ones before,
    // unless only unprinted charges are asked for: those printed have left the
    // selection by themselves.
    params.SetParam(QStringLiteral("INDEX_BOL"),
                    QString::number(dialogo.CheckBox2->isChecked() ? 0 : loteImpressao * tamanho));
    params.SetParam(QStringLiteral("FL_STATUS_RECB"), QString::number(dialogo.CbFiltro->currentIndex()));
    params.SetParam(QStringLiteral("DT_VENCIMENTO_RECB"), dialogo.EdVencimento->text());
    params.SetParam(QStringLiteral("FILTRO_RECB_CANCEL"), QString::number(dialogo.cbFiltroVencCanc->currentIndex()));
    if (const int item = dialogo.CbGrupos->currentIndex(); item > 0 && item <= gruposClientes.size())
        params.SetParam(QStringLiteral("ID_GRUPO_GRP"), gruposClientes.at(item - 1).section(QLatin1Char('='), 1));
    params.SetParam(QStringLiteral("ID_SACADO_SAC"), dialogo.idSacado);
    params.SetParam(QStringLiteral("ISLOTE"), QStringLiteral("1"));
    if (dialogo.CheckBox1->isChecked())
        params.SetParam(QStringLiteral("DIAS_VENCIMENTO"),
                        KxUteis::SqlDate(Clock::today().addDays(-KxUteis::ToInt(dialogo.EDDias->text()))));
    if (dialogo.CheckBox2->isChecked())
        params.SetParam(QStringLiteral("NM_IMPRESSOES_RECB"), QStringLiteral("1"));

    params.SetParam(QStringLiteral("NUMERO_LOTE"), QStringLiteral("1"));
    if (!ResultadoJanela::ok(cobranca.listarCobrancas(params)))
        return;
    if (KxUteis::ToInt(dialogo.Edit1->text()) - 1 == loteImpressao)
        dialogo.fecharAoTerminar = true;
    if (!iniciarImpressao(false))
        return;

    params.SetParam(QStringLiteral("NUMERO_LOTE"), QString());
    const QStringList selecao = cobranca.listarCobrancas(params);
    if (ResultadoJanela::falhou(selecao)) {
        kxxml::Fim();
        ResultadoJanela::ok(selecao);
        return;
    }
    QStringList ids;
    for (cobranca.First(); !cobranca.Eof(); cobranca.Next())
        ids << cobranca.AsString(QStringLiteral("ID_RECEBIMENTO_RECB"));

    TFormCarregando *carregando = TFormCarregando::criar(this);
    carregando->LbTitulo->setText(QStringLiteral("Gerando cobranças..."));
    const int total = qMin<int>(ids.size(), tamanho);
    carregando->barra.definirMaximo(qMax(total, 1));
    carregando->show();
    // A batch of pending charges is read before its slips are made: one settled or
    // cancelled meanwhile gets no slip.
    const int filtro = dialogo.CbFiltro->currentIndex();
    const bool soAbertas = filtro == 1 || filtro == 3 || dialogo.CheckBox1->isChecked();
    QStringList fechadas;
    int posicao = 0;
    for (const QString &id : ids) {
        carregando->barra.definirPosicao(++posicao);
        QApplication::processEvents();
        try {
            QString semBoleto;
            if (!adicionarBoleto(id, &semBoleto, !soAbertas) && !semBoleto.isEmpty())
                fechadas << TCobranca::avisoSemBoleto(id.toInt(), semBoleto);
        } catch (const KxError &) {
            // a charge that fails is left out; the batch goes on
        }
    }
    ++loteImpressao;
    carregando->barra.definirPosicao(qMax(total, 1));
    carregando->close();
    ImpressaoPrincipal::avisarNaoImpressas(fechadas);
    finalizarImpressao();
}
