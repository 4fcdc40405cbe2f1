/*
 * Shows the company's settings in a two-column grid under bold group rows, lets each value be
 * changed in place, and saves the changed ones in one transaction while writing an audit entry for
 * each. AddSetting registers each setting with a storage kind: 0 reads the user's ini (section and
 * key), 1 reads the EMPRESA_CONF table when it has no section, and 2 reads a company record field.
 * ShowSettingsGroup builds the grid, and m_linhas holds one Linha per grid row, headings included,
 * index for index. Edits go through editarLinha and valorEditado into the Linha values, which
 * SalvarClick compares with those loaded. The Log tab lists earlier setting audits.
 */
#include "ConfiguracoesEx.h"

#include "CalendarioBancario.h"
#include "Currency.h"
#include "Dialogs.h"
#include "EditorConfiguracao.h"
#include "EmpresaClass.h"
#include "KxBDados.h"
#include "KxDataTypes.h"
#include "KxRelatorio.h"
#include "KxUteisConversoes.h"
#include "KxUteisSeguranca.h"
#include "KxUteisTexto.h"
#include "KxVclDataTypes.h"
#include "LinhaBotoes.h"
#include "PlanoContasClass.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "TransacaoDados.h"
#include "customDados.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Configuracoes;

namespace {

// Twelve spaces indent each setting's title under its group row.
const QString Recuo = QString(12, QLatin1Char(' '));
// The background of the odd rows in both grids.
const QColor AmareloClaro(255, 255, 198);

// One EMPRESA_CONF value of the loaded company.
QString lerConf(const QString &nome)
{
    // Each call builds its own TEmpresa and query. valorDaLista takes the "Conf" value out of the
    // result.
    TEmpresa empresa;
    TKxParams p = empresa.lerConfiguracaoGp(usuarioGlobal);
    p.SetParam(QStringLiteral("ST_NOME_CONF"), nome);
    return Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(p.CheckParams()));
}

QString lerIni(const QString &secao, const QString &chave)
{
    // Without a session the value is empty. Section and key are trimmed before the lookup.
    return usuarioGlobal ? usuarioGlobal->lerIni(secao.trimmed(), chave.trimmed(), true) : QString();
}

} // namespace

TFormConfiguracoesEx::TFormConfiguracoesEx(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configurações"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);

    auto *tabConf = new QWidget(PageControl1);
    auto *layoutConf = new QVBoxLayout(tabConf);
    // The grid has no edit triggers, so a value is only edited after editarLinha makes its item
    // editable.
    Grade = new QTableWidget(0, 2, tabConf);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->horizontalHeader()->setVisible(false);
    Grade->verticalHeader()->setVisible(false);
    Grade->setShowGrid(false);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->horizontalHeader()->setSectionResizeMode(ColConfiguracao, QHeaderView::Stretch);
    Grade->setColumnWidth(ColValor, 260);
    auto *editor = new EditorConfiguracao(Grade);
    // The value-column delegate asks these callbacks for a row's type, options and title. A row
    // outside m_linhas gets empty answers.
    editor->tipoDaLinha = [this](int linha) {
        return linha >= 0 && linha < int(m_linhas.size()) ? palavra(m_linhas[size_t(linha)].dados.definicao)
                                                          : QString();
    };
    editor->opcoesDaLinha = [this](int linha) {
        return linha >= 0 && linha < int(m_linhas.size()) && m_linhas[size_t(linha)].tipado
                   ? m_linhas[size_t(linha)].tipado->opcoes
                   : QStringList();
    };
    editor->tituloDaLinha = [this](int linha) {
        return linha >= 0 && linha < int(m_linhas.size()) ? m_linhas[size_t(linha)].dados.titulo : QString();
    };
    Grade->setItemDelegateForColumn(ColValor, editor);
    layoutConf->addWidget(Grade, 1);
    LbDica = new QLabel(tabConf);
    LbDica->setWordWrap(true);
    LbDica->setMinimumHeight(48);
    LbDica->setMaximumWidth(650);
    QFont negrito = LbDica->font();
    negrito.setBold(true);
    LbDica->setFont(negrito);
    LbDica->setOpenExternalLinks(false);
    // Links in the hint open through Principal::abrirEndereco, not through the label itself.
    connect(LbDica, &QLabel::linkActivated, this, [](const QString &link) { Principal::abrirEndereco(link); });
    layoutConf->addWidget(LbDica);
    PageControl1->addTab(tabConf, QStringLiteral("Configurações "));

    // The Log tab shows user, date and text of each settings audit.
    GradeLog = new QTableWidget(0, 3, PageControl1);
    GradeLog->setHorizontalHeaderLabels({QStringLiteral("Usuário"), QStringLiteral("Data"), QStringLiteral("Log")});
    GradeLog->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    GradeLog->verticalHeader()->setVisible(false);
    GradeLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PageControl1->addTab(GradeLog, QStringLiteral("Log"));
    layout->addWidget(PageControl1, 1);

    const LinhaBotoes botoes = LinhaBotoes::salvarFechar(this, layout, [this] { SalvarClick(); });
    BtSalvar = botoes.ok;
    BtFechar = botoes.cancelar;
    // LbSalvando shows the save progress to the left of the buttons. It is hidden until a save
    // starts.
    LbSalvando = new QLabel(QStringLiteral("Salvando..."), this);
    LbSalvando->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    LbSalvando->setVisible(false);
    botoes.adicionarAEsquerda(LbSalvando);
    BtImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    botoes.adicionarAntes(BtImprimir);

    // While saving, a dot is added every 700 ms. The final message is hidden one second after it
    // appears.
    TimerSalvando = new QTimer(this);
    TimerSalvando->setInterval(700);
    TimerLimpar = new QTimer(this);
    TimerLimpar->setSingleShot(true);
    TimerLimpar->setInterval(1000);
    connect(TimerSalvando, &QTimer::timeout, this, &TFormConfiguracoesEx::tickSalvando);
    connect(TimerLimpar, &QTimer::timeout, this, [this] { LbSalvando->setVisible(false); });

    connect(BtImprimir, &QPushButton::clicked, this,
            [this] { PrintSettings(empresaGlobal ? empresaGlobal->nome : QString()); });
    // Printing is offered only on the settings tab. The log is read again each time its tab is
    // shown.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        BtImprimir->setVisible(pagina == 0);
        if (pagina == 1)
            LoadSettingsLog();
    });
    connect(Grade, &QTableWidget::currentCellChanged, this, [this] { mostrarDica(); });
    connect(Grade, &QTableWidget::cellDoubleClicked, this, [this](int linha) { editarLinha(linha); });
    // F2 edits the current row as a double click does
    Grade->installEventFilter(this);
    // itemChanged also fires while the grid is being filled. valorEditado ignores those calls
    // through m_preenchendo.
    connect(Grade, &QTableWidget::itemChanged, this, &TFormConfiguracoesEx::valorEditado);

    // the chart names are the options of the chart entry
    TPlanoContasClass planos;
    // The chart names build a definition shaped like the literal selections below: type word, ',',
    // then each option followed by ';'.
    m_opcoesPlano = Selecao + QLatin1Char(',');
    planos.listarPlanoContas(planos.listarPlanoContasGp(usuarioGlobal).CheckParams());
    for (; !planos.Eof(); planos.Next())
        m_opcoesPlano += planos.AsString(QStringLiteral("ST_NOME_PLC")) + QLatin1Char(';');
    TKxParams nome = planos.nomePlanoContasGp(usuarioGlobal);
    // Without a loaded company, chart id 0 is looked up.
    nome.SetParam(QStringLiteral("ID_PLANO_CONTA"), QString::number(empresaGlobal ? empresaGlobal->idPlanoContas : 0));
    planos.nomePlanoContas(nome.CheckParams());
    // When no chart is found, the chart row shows an empty name.
    m_nomePlano = planos.Eof() ? QString() : planos.AsString(QStringLiteral("ST_NOME_PLC"));

    // Only registers the settings. The grid rows come from ShowSettingsGroup.
    RegisterSettings();
    Grade->setWordWrap(false);
    resize(980, 640);
}

TFormConfiguracoesEx::~TFormConfiguracoesEx() = default;

// Settings are kept in m_lista in call order, which is the order the grid shows them in.
void TFormConfiguracoesEx::AddSetting(int tipo, const QString &grupo, const QString &titulo, const QString &definicao,
                                      const QString &secao, const QString &ident, const QString &dica)
{
    TConfDados d;
    d.tipo = tipo;
    d.grupo = grupo;
    d.titulo = titulo;
    d.definicao = definicao;
    d.secao = secao;
    d.ident = ident;
    // the options with ";" and "," exchanged, carried along
    QString alternativa = definicao.section(QLatin1Char(','), 1);
    for (QChar &c : alternativa)
        c = c == QLatin1Char(';') ? QLatin1Char(',') : c == QLatin1Char(',') ? QLatin1Char(';') : c;
    d.alternativa = alternativa;
    d.dica = dica;
    m_lista.push_back(d);
}

// The third argument is the storage kind (0 ini, 1 EMPRESA_CONF, 2 company field). Kind 1 with a
// section, as the chart row, reads no stored value, and LoadSettings supplies the chart name
// instead.
void TFormConfiguracoesEx::RegisterSettings()
{
    const QString cob = QStringLiteral("Cobranças");
    const QString tiposBoletoDef = Selecao + QLatin1Char(',') + tiposBoleto().join(QLatin1Char(';')) + QLatin1Char(';');
    const QString exibir = QStringLiteral("seleção,Exibir;Não Exibir;");
    const QString proxy = QStringLiteral("Apenas para máquinas que usam proxy para acessar a internet.\r\n");
    AddSetting(1, cob, QStringLiteral("Taxa Bancária"), Moeda, QString(), QStringLiteral("boleto.taxa"),
               QStringLiteral("É a taxa descontada pela instituição bancária para cada cobrança."));
    AddSetting(1, cob, QStringLiteral("Spread"), Inteiro, QString(), QStringLiteral("boleto.spread"),
               QStringLiteral("É o atraso entre o pagamento da cobrança e seu efetivo crédito."));
    AddSetting(2, cob, QStringLiteral("Número de dias para indisponibilizar 2ª via de cobranças"), Inteiro, QString(),
               QStringLiteral("FL_INDISPONIBILIZAR_EMP"),
               QStringLiteral("Indisponibiliza a 2ª via de cobranças após o número de dias definido."));
    AddSetting(2, cob, QStringLiteral("Juros: Taxa de juros (%)"), Moeda, QString(), QStringLiteral("VL_TXJUROS_EMP"),
               QStringLiteral("É o valor percentual de juros cobrado ao mês. *Após o período para inadimplência"));
    AddSetting(2, cob, QStringLiteral("Juros: Calcular usando valor base atualizado"), SimOuNao, QString(),
               QStringLiteral("FL_JUROSATUALIZAR_VL_BASE_EMP"),
               QStringLiteral("Se sim, o cálculo do juros será feito levando em conta o valor base. Recomendado."));
    AddSetting(2, cob, QStringLiteral("Juros: Pro rata dia"), SimOuNao, QString(), QStringLiteral("FL_PRORATADIA_EMP"),
               QStringLiteral("Se sim, o cálculo do juros será feito por dia."));
    AddSetting(2, cob, TituloMsgJuros, exibir, QString(), QStringLiteral("FL_MSGJUROSMULTA_EMP"),
               QStringLiteral("Se exibir, o boleto será impresso com uma mensagem informando o valor de juros e multa."));
    AddSetting(2, cob, QStringLiteral("Multa: Taxa de multa (%)"), Moeda, QString(), QStringLiteral("vl_txmulta_emp"),
               QStringLiteral("É a porcentagem cobrada por pagamento atrasado."));
    AddSetting(2, cob, QStringLiteral("Multa: Calcular usando valor base atualizado"), SimOuNao, QString(),
               QStringLiteral("fl_multaatualizar_vl_base_emp"),
               QStringLiteral("Se sim, o cálculo de multa será feito levando em conta o valor base."));
    AddSetting(2, cob, QStringLiteral("Multa: Calcular usando valor principal mais juros"), SimOuNao, QString(),
               QStringLiteral("fl_multasobrejuros_emp"),
               QStringLiteral("Se sim, o cálculo de multa será feito levando em conta o valor principal da cobrança "
                              "mais o valor do juros.*Após o período para inadimplência"));
    AddSetting(2, cob, TituloFeriados, Alfanumerico, QString(), QStringLiteral("ST_FERIADOS_EMP"),
               QStringLiteral("Datas em que os bancos da cidade da empresa não abrem, além dos sábados, domingos e "
                              "feriados nacionais: dd/mm/aaaa, ou dd/mm para todos os anos, separadas por \";\" "
                              "(exemplo: 25/01; 09/07/2025). Uma cobrança que vence num dia sem expediente bancário "
                              "pode ser paga no dia útil seguinte sem juros, multa ou perda do desconto."));
    AddSetting(2, cob, QStringLiteral("Atualização Monetária: Processar atualização monetária"), SimOuNao, QString(),
               QStringLiteral("FL_ATUALIZACAO_MONETARIA_EMP"),
               QStringLiteral("Se sim, processa a atualização monetária no cálculo da inadimplência. Recomendado."));
    AddSetting(2, cob,
               QStringLiteral("Atualização Monetária: Número de dias para atualizar valores após o vencimento"),
               Inteiro, QString(), QStringLiteral("FL_DIASPARAATUALIZAR_EMP"),
               QStringLiteral("Informe o número de dias após o vencimento para atualizar os valores."));
    AddSetting(2, cob, QStringLiteral("Desconto: Taxa"), Moeda, QString(), QStringLiteral("VL_TXDESCONTO_EMP"),
               QStringLiteral("É a taxa de desconto aplicada aos boletos."));
    AddSetting(2, cob, QStringLiteral("Desconto: Número de dias para aplicar desconto antes do vencimento"), Inteiro,
               QString(), QStringLiteral("NM_DESCONTOATEDIA_EMP"),
               QStringLiteral("Informe o número de dias antes do vencimento para aplicar o desconto."));
    AddSetting(2, cob, QStringLiteral("Desconto: Não usar percentual, usar valor fixo"), SimOuNao, QString(),
               QStringLiteral("FL_DESCONTOVALORFIXO_EMP"),
               QStringLiteral("Se sim, a taxa de desconto deixa de ser um valor percentual e passa a ser um valor fixo."));
    AddSetting(0, cob, QStringLiteral("Mostrar Composição na Tela Principal"), SimOuNao, QStringLiteral("Configurações"),
               QStringLiteral("SHOWHINT"),
               QStringLiteral("Se sim, mostra a composição das cobranças selecionadas na tela principal."));
    AddSetting(0, cob, QStringLiteral("Não Visualizar Cobranças sem Nosso Número"), SimOuNao,
               QStringLiteral("Configurações"), QStringLiteral("visualizarnumerovazio"),
               QStringLiteral("Se sim, não são visualizadas cobranças que não possuem nosso número."));
    // The boleto-type and composition rows use their options as the key. Their shown values are
    // read separately in LoadSettings.
    AddSetting(0, cob, TituloTipoBoleto, tiposBoletoDef, QString(), tiposBoletoDef.section(QLatin1Char(','), 1),
               QStringLiteral("Escolha qual modelo de boleto você mais utiliza para deixar como padrão."));
    AddSetting(0, cob, TituloComposicaoBoletos, exibir, QString(), exibir.section(QLatin1Char(','), 1),
               QStringLiteral("Exibe a composição nos boletos impressos e na segunda via. Após alteração é "
                              "recomendado fazer a sincronização dos boletos."));
    AddSetting(2, cob, QStringLiteral("Período para Inadimplência"), Inteiro, QString(),
               QStringLiteral("st_inadimplente_emp"), QStringLiteral("É o período de dias determinado para a inadimplência."));
    AddSetting(2, cob, QStringLiteral("Honorários do Advogado"), Moeda, QString(), QStringLiteral("nm_txhonorario_emp"),
               QStringLiteral("É a porcentagem paga ao advogado referente ao valor do processo."));
    AddSetting(1, cob, QStringLiteral("Nome Fantasia da Empresa Como Cedente nos Boletos"), SimOuNao, QString(),
               QStringLiteral("fantasia.Boleto"),
               QStringLiteral("Substitui o nome da empresa pelo nome fantasia no campo cedente dos boletos."));
    AddSetting(0, cob, QStringLiteral("Valor Mínimo para Geração de Cobranças"), Moeda, cob, QStringLiteral("LIMITEMIN"),
               QStringLiteral("Define o valor mínimo para geração de cobranças por composição ou mensalidade"));
    AddSetting(0, cob, QStringLiteral("Imprimir senhas do site da Empresa"), SimOuNao, QStringLiteral("2viaseusite"),
               QStringLiteral("mostrar"),
               QStringLiteral("Se sim, imprime o login, senha e o site da empresa para acesso a segunda via."));
    AddSetting(0, cob, QStringLiteral("Parabéns aos adimplentes"), SimOuNao, QStringLiteral("Impressão"),
               QStringLiteral("alertaadimplente"),
               QStringLiteral("Se sim, apresenta uma mensagem de parabéns para o cliente que não tem pendências. "
                              "(Individual)"));
    AddSetting(0, cob, QStringLiteral("Alerta de cobranças pendentes"), SimOuNao, QStringLiteral("Impressão"),
               QStringLiteral("alertapendentes"),
               QStringLiteral("Se sim, imprime informativo de pendências do cliente. (Individual)"));
    AddSetting(0, cob, QStringLiteral("Impressão frente e verso"), SimOuNao, QStringLiteral("Impressão"),
               QStringLiteral("frenteeverso"),
               QStringLiteral("Somente para impressoras capacitadas. Se sim, habilita a impressão de todos os "
                              "relatórios e boletos para que sejam impressos em modo duplex."));
    AddSetting(2, QStringLiteral("Internet"), TituloSenhaInternet, Password, QString(), QStringLiteral("ST_SENHA_EMP"),
               QStringLiteral("É a senha para utilizar as informações do ReDararorara ou da Empresa, através da "
                              "internet."));
    AddSetting(1, QStringLiteral("Arquivo Retorno"), TituloConfiar, QStringLiteral("seleção,sempre;nunca;"), QString(),
               QStringLiteral("retorno.confiarbanco"),
               QStringLiteral("Se confiar, a diferença entre o valor devido e o pago serão desconsiderados se o valor "
                              "for irrelevante."));
    const QString geral = QStringLiteral("Geral");
    AddSetting(1, geral, TituloPlano, m_opcoesPlano, QStringLiteral("idPlanodeContas"), QString(),
               QStringLiteral("Plano de contas utilizado pela empresa.\r\nPara alterar as contas entre em: Cadastro -> "
                              "Plano de contas."));
    const QString rodape =
        QStringLiteral("O endereço informado aqui será impresso no rodapé dos relatórios e boletos.");
    // Three footer rows, stored in ST_RODAPE1_EMP to ST_RODAPE3_EMP.
    for (int i = 1; i <= 3; ++i)
        AddSetting(2, geral, QStringLiteral("Rodapé dos Relatórios e Endereçamento. Linha %1").arg(i), Alfanumerico,
                   QString(), QStringLiteral("ST_RODAPE%1_EMP").arg(i), rodape);
    AddSetting(0, geral, QStringLiteral("Usar logotipo retangular"), SimOuNao, QStringLiteral("logo"),
               QStringLiteral("retangular"),
               QStringLiteral("120 x 80 pixels. Se sim, será utilizado nos boletos o logotipo retangular ao invés do "
                              "padrão 80 x 80.\r\nPara configurar o logo no tamanho adequado acesse "
                              "http://www.telmarune.com.br/logotipo"));
    const QString aut = QStringLiteral("Autenticadora");
    AddSetting(0, aut, QStringLiteral("Prefixo de autenticação"), Alfanumerico, QStringLiteral("autenticar"),
               QStringLiteral("prefixo"), QStringLiteral("Informe um prefixo para autenticação."));
    AddSetting(0, aut, QStringLiteral("Porta de comunicação"), Alfanumerico, QStringLiteral("autenticar"),
               QStringLiteral("porta"),
               QStringLiteral("Em qual porta o cabo da sua maquina de autenticar está conectada ao computador. "
                              "Exemplo: \"LPT1\", \"COM\"."));
    AddSetting(0, aut, QStringLiteral("Vias"), Inteiro, QStringLiteral("autenticar"), QStringLiteral("vias"),
               QStringLiteral("Quantas vias serão autenticadas."));
    const QString av = QStringLiteral("Avançado");
    AddSetting(0, av, QStringLiteral("Proxy:Server"), Alfanumerico, QStringLiteral("proxy"), QStringLiteral("server"),
               proxy + QStringLiteral("Informe o server a ser utilizado."));
    AddSetting(0, av, QStringLiteral("Proxy:Porta"), Alfanumerico, QStringLiteral("proxy"), QStringLiteral("port"),
               proxy + QStringLiteral("Informe a porta a ser utilizada."));
    AddSetting(0, av, QStringLiteral("Proxy:Username"), Alfanumerico, QStringLiteral("proxy"),
               QStringLiteral("username"), proxy + QStringLiteral("Informe o username a ser utilizado."));
    AddSetting(0, av, TituloSenhaProxy, Password, QStringLiteral("proxy"), QStringLiteral("password"),
               proxy + QStringLiteral("Informe a senha a ser utilizada."));
}

// The grid and m_linhas are cleared together so they stay row for row. An empty filter shows every
// group, and the match ignores case.
void TFormConfiguracoesEx::ShowSettingsGroup(const QString &filtro)
{
    m_preenchendo = true;
    Grade->setRowCount(0);
    m_linhas.clear();
    m_ultimoGrupo.clear();
    for (const TConfDados &d : m_lista) {
        if (!filtro.isEmpty() && !igualSemCaixa(d.grupo, filtro))
            continue;
        LoadSettings(d, ReadSettingValue(d.tipo, d.secao, d.ident, d.definicao));
    }
    m_preenchendo = false;
    LbDica->clear();
}

QString TFormConfiguracoesEx::ReadSettingValue(int tipo, const QString &secao, const QString &ident,
                                               const QString &definicao)
{
    // A row with no section, key or definition has no value to read.
    if (secao.trimmed().isEmpty() && ident.trimmed().isEmpty() && definicao.trimmed().isEmpty())
        return {};
    QString valor;
    // Kind 1 with a section, and any kind other than 0, 1 or 2, leave the value empty.
    if (tipo == 1 && secao.trimmed().isEmpty())
        valor = lerConf(ident);
    else if (tipo == 0)
        valor = lerIni(secao, ident);
    else if (tipo == 2)
        valor = empresaGlobal ? empresaGlobal->lerCampoEmpresa(ident) : QString();
    // Yes/no values are rewritten by BoolToText, so the text shown and later compared is always in
    // that one form.
    if (palavra(definicao) == SimOuNao)
        valor = KxUteis::BoolToText(KxUteis::ToBool(valor), true);
    return valor;
}

void TFormConfiguracoesEx::LoadSettings(const TConfDados &dados, const QString &valorLido)
{
    QFont negrito = Grade->font();
    negrito.setBold(true);
    // A group row is inserted whenever the group differs from the previous setting's, ignoring
    // case. A group registered in two separate runs gets two headings.
    if (!igualSemCaixa(dados.grupo, m_ultimoGrupo)) {
        const int r = Grade->rowCount();
        Grade->insertRow(r);
        auto *item = new QTableWidgetItem(dados.grupo);
        item->setFont(negrito);
        Grade->setItem(r, ColConfiguracao, item);
        Grade->setItem(r, ColValor, new QTableWidgetItem);
        Linha cabecalho;
        cabecalho.cabecalho = true;
        cabecalho.dados.grupo = dados.grupo;
        m_linhas.push_back(std::move(cabecalho));
        m_ultimoGrupo = dados.grupo;
    }
    Linha linha;
    linha.dados = dados;
    // tipado can be null. Code that uses it checks it first.
    linha.tipado = KxVclDataTypes::criarValorTipado(dados.definicao);
    const QString tipo = palavra(dados.definicao);
    const QString titulo = dados.titulo.trimmed();
    // The internet password is kept as read, and any other non-empty password is kept as its MD5
    // hex. The grid shows one '*' per character, so a proxy password shows 32 asterisks.
    // valorAntigo equals valorPassword, so an untouched password is never saved.
    if (tipo == Password) {
        const QString guardado = igualSemCaixa(titulo, TituloSenhaInternet)
                                     ? valorLido
                                     : (valorLido.trimmed().isEmpty() ? QString() : KxUteis::Md5Hex(valorLido));
        linha.valor = QString(guardado.size(), QLatin1Char('*'));
        linha.valorAntigo = guardado;
        linha.valorPassword = guardado;
    } else {
        QString mostrado = valorLido;
        // These selection rows show a value taken from elsewhere, matched by trimmed title, rather
        // than the value read.
        if (tipo == Selecao && titulo == TituloPlano) {
            mostrado = m_nomePlano;
        } else if (tipo == Selecao && titulo == TituloComposicaoBoletos) {
            mostrado = lerIni(QStringLiteral("Cobranças"), QStringLiteral("boletoComComposicão")).trimmed()
                               == QStringLiteral("Não Exibir")
                           ? QStringLiteral("Não Exibir")
                           : QStringLiteral("Exibir");
        } else if (tipo == Selecao && titulo == TituloMsgJuros) {
            // The flag is shown inverted: a true value reads "Não Exibir".
            mostrado = KxUteis::ToBool(valorLido) ? QStringLiteral("Não Exibir") : QStringLiteral("Exibir");
        } else if (tipo == Selecao && titulo == TituloConfiar) {
            // An empty trust value shows "nunca". "sempre" with a positive allowed difference
            // shows MenorQue followed by that difference, and any other value shows as stored.
            const QString confiar = lerConf(QStringLiteral("retorno.confiarbanco"));
            if (confiar.isEmpty()) {
                mostrado = QStringLiteral("nunca");
            } else if (confiar == QLatin1String("sempre")) {
                const QString diferenca = lerConf(QStringLiteral("retorno.diferencapermitida"));
                mostrado = KxUteis::ToCurrency(diferenca) > Currency() ? MenorQue + diferenca : confiar;
            } else {
                mostrado = confiar;
            }
        } else if (tipo == Selecao && titulo == TituloTipoBoleto) {
            const QString lido = lerIni(QStringLiteral("tipoboleto"), QStringLiteral("Cobranças"));
            const int codigo = KxUteis::ToInt(lido);
            // The boleto type is stored as an index into tiposBoleto, so "1" shows the second
            // name. A number out of range shows the text as read.
            mostrado = codigo >= 0 && codigo < tiposBoleto().size() ? tiposBoleto().at(codigo) : lido;
        }
        linha.valor = mostrado;
        linha.valorAntigo = mostrado;
    }
    const int r = Grade->rowCount();
    Grade->insertRow(r);
    auto *item = new QTableWidgetItem(Recuo + dados.titulo);
    // Neither cell is editable. editarLinha enables the value cell only when an edit starts.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    Grade->setItem(r, ColConfiguracao, item);
    auto *valor = new QTableWidgetItem(linha.valor);
    valor->setFlags(valor->flags() & ~Qt::ItemIsEditable);
    Grade->setItem(r, ColValor, valor);
    // zebra: light yellow on the odd rows
    if (r % 2 == 1)
        for (int c = 0; c < 2; ++c)
            Grade->item(r, c)->setBackground(AmareloClaro);
    m_linhas.push_back(std::move(linha));
}

// The first non-heading row whose trimmed title matches, or -1 when there is none.
int TFormConfiguracoesEx::linhaDoTitulo(const QString &titulo) const
{
    for (size_t i = 0; i < m_linhas.size(); ++i)
        if (!m_linhas[i].cabecalho && m_linhas[i].dados.titulo.trimmed() == titulo.trimmed())
            return int(i);
    return -1;
}

QString TFormConfiguracoesEx::valor(int linha) const
{
    // A row outside m_linhas gives an empty value.
    return linha >= 0 && linha < int(m_linhas.size()) ? m_linhas[size_t(linha)].valor : QString();
}

// The row must be a valid index, since it is not checked. Signals are blocked so setting the
// cell's text does not run valorEditado again.
void TFormConfiguracoesEx::definirValor(int linha, const QString &valor)
{
    m_linhas[size_t(linha)].valor = valor;
    const QSignalBlocker bloqueio(Grade);
    Grade->item(linha, ColValor)->setText(valor);
}

void TFormConfiguracoesEx::valorEditado(QTableWidgetItem *item)
{
    // Changes made while filling, and changes in the title column, are ignored.
    if (m_preenchendo || !item || item->column() != ColValor)
        return;
    const int r = item->row();
    // Rows outside m_linhas and group rows are left alone.
    if (r < 0 || r >= int(m_linhas.size()) || m_linhas[size_t(r)].cabecalho)
        return;
    Linha &linha = m_linhas[size_t(r)];
    const QString tipo = palavra(linha.dados.definicao);
    const QString texto = item->text();
    // a number setting keeps its value when given something else
    if (const QString aviso = EditorConfiguracao::recusaNumero(tipo, linha.dados.titulo, texto); !aviso.isEmpty()) {
        // When recusaNumero objects, the last accepted value is put back and the reason is shown.
        definirValor(r, linha.valor);
        Dialogs::warning(aviso);
    } else if (QString erro; linha.dados.titulo == TituloFeriados && !CalendarioBancario::lerFeriados(texto, &erro)) {
        // a list with a date the calendar cannot read is never saved
        definirValor(r, linha.valor);
        Dialogs::warning(erro);
    } else if (tipo == Selecao && linha.tipado && !linha.tipado->opcoes.contains(texto.trimmed())) {
        definirValor(r, linha.valor);
    } else {
        // The accepted text becomes the row's value, which SaveSettings later compares with
        // valorAntigo.
        definirValor(r, texto);
    }
    // each further edit needs a new double click
    const QSignalBlocker bloqueio(Grade);
    // The cell is made read-only again, with signals blocked because a flag change also emits
    // itemChanged.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void TFormConfiguracoesEx::editarLinha(int r)
{
    // Group rows cannot be edited.
    if (r < 0 || r >= int(m_linhas.size()) || m_linhas[size_t(r)].cabecalho)
        return;
    // The row becomes the current one, as under the clerk's click: an editor still
    // open on another row hands in its text and closes, for the view opens one
    // editor at a time.
    if (Grade->currentRow() != r)
        Grade->setCurrentCell(r, ColValor);
    Linha &linha = m_linhas[size_t(r)];
    const QString tipo = palavra(linha.dados.definicao);
    const QString titulo = linha.dados.titulo.trimmed();
    // a selection offers its items in a drop-down (the bank's trust keeps its own dialogue)
    const bool lista = tipo == Selecao && titulo != TituloConfiar && linha.tipado && !linha.tipado->opcoes.isEmpty();
    // Numbers, free text and selections with options are edited in place. The flag is set with
    // signals blocked, so enabling the cell does not reach valorEditado.
    if (tipo == Inteiro || tipo == Moeda || tipo == Alfanumerico || lista) {
        QTableWidgetItem *item = Grade->item(r, ColValor);
        {
            const QSignalBlocker bloqueio(Grade);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        Grade->editItem(item);
        return;
    }
    if (tipo == Password) {
        // A cancelled prompt changes nothing. The internet password is kept as the MD5 hex of a
        // non-blank text, and other passwords are kept as typed.
        const std::optional<QString> senha =
            Dialogs::instance().inputText(QStringLiteral("Digite a senha"), titulo, QString(), true, QString());
        if (!senha)
            return;
        QString guardado = *senha;
        if (titulo == TituloSenhaInternet)
            guardado = senha->trimmed().isEmpty() ? QString() : KxUteis::Md5Hex(*senha);
        linha.valorPassword = guardado;
        // Only asterisks reach the grid. The real value stays in valorPassword.
        definirValor(r, QString(guardado.size(), QLatin1Char('*')));
        return;
    }
    // Choosing "sempre" asks for the allowed difference. The amount is formatted by CurrencyToText
    // and shown after MenorQue.
    if (titulo == TituloConfiar && linha.valor == QLatin1String("sempre")) {
        const std::optional<QString> texto = Dialogs::instance().inputText(
            QStringLiteral("Digite o valor"), QStringLiteral("Se a diferença for menor que:"), QString(), false,
            QStringLiteral("\b,0123456789"));
        definirValor(r, MenorQue + KxUteis::CurrencyToText(KxUteis::ToCurrency(texto.value_or(QString()))));
        return;
    }
    // A row without a typed value has no other way to be edited.
    if (!linha.tipado)
        return;
    // the typed value's own gesture: a boolean turns, a selection goes to its next item
    linha.tipado->setValue(titulo == TituloConfiar && linha.valor.startsWith(MenorQue) ? QStringLiteral("sempre")
                                                                                          : linha.valor);
    // changeIt turns a boolean or advances a selection. The trimmed result becomes the row's
    // value.
    linha.tipado->changeIt();
    definirValor(r, linha.tipado->valor.trimmed());
}

bool TFormConfiguracoesEx::eventFilter(QObject *objeto, QEvent *evento)
{
    // F2 is consumed here, so the view never handles it itself.
    if (objeto == Grade && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        editarLinha(Grade->currentRow());
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormConfiguracoesEx::mostrarDica()
{
    const int r = Grade->currentRow();
    // With no row, or a group row, the hint is cleared and hidden.
    if (r < 0 || r >= int(m_linhas.size()) || m_linhas[size_t(r)].cabecalho) {
        LbDica->clear();
        LbDica->setVisible(false);
        return;
    }
    const TConfDados &d = m_linhas[size_t(r)].dados;
    // The text is HTML-escaped before any tags are added, so '<' or '&' in a hint show as typed.
    // CR LF and lone LF both become <br>.
    QString texto = (d.titulo.trimmed() + QStringLiteral(":\n") + d.dica.trimmed()).toHtmlEscaped();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // an address in the hint is a link
    texto.replace(QRegularExpression(QStringLiteral("(http://\\S+)")), QStringLiteral("<a href=\"\\1\">\\1</a>"));
    LbDica->setText(texto);
    LbDica->setVisible(true);
}

void TFormConfiguracoesEx::SaveSettings(GravacaoConfiguracoes &gravacao)
{
    for (const Linha &linha : m_linhas) {
        if (linha.cabecalho)
            continue;
        // Passwords compare their real values, not the asterisks shown.
        const bool mudou = palavra(linha.dados.definicao) == Password ? linha.valorPassword != linha.valorAntigo
                                                                      : linha.valor != linha.valorAntigo;
        if (mudou)
            gravacao.gravar(linha.dados, linha.valor, linha.valorPassword);
    }
}

void TFormConfiguracoesEx::LogSettingChanges()
{
    // valorAntigo is moved to the new value after each row, so a later save only sees later edits.
    // An empty audit text, or no session, writes no entry.
    for (Linha &linha : m_linhas) {
        if (linha.cabecalho)
            continue;
        const QString novo = palavra(linha.dados.definicao) == Password ? linha.valorPassword : linha.valor;
        const QString texto = GravacaoConfiguracoes::auditoria(linha.dados, linha.valorAntigo, novo);
        if (!texto.isEmpty() && usuarioGlobal)
            usuarioGlobal->registrarAuditoria(texto);
        linha.valorAntigo = novo;
    }
}

void TFormConfiguracoesEx::SalvarClick()
{
    // Buttons stay disabled until terminarAnimacao re-enables them, or until the error path below
    // does.
    LbSalvando->setText(QStringLiteral("Salvando..."));
    LbSalvando->setVisible(true);
    for (QPushButton *b : {BtImprimir, BtFechar, BtSalvar})
        b->setEnabled(false);
    m_ticks = 0;
    // the values as loaded come back when the save is undone, to be saved again
    std::vector<QString> antigos;
    for (const Linha &linha : m_linhas)
        antigos.push_back(linha.valorAntigo);
    GravacaoConfiguracoes gravacao(usuarioGlobal);
    bool salvo = false;
    try {
        // The writes and the audit entries belong to one transaction, which is committed only when
        // neither step has thrown.
        TransacaoDados transacao;
        SaveSettings(gravacao);
        LogSettingChanges();
        transacao.commit();
        salvo = true;
    } catch (const KxError &e) {
        for (size_t i = 0; i < m_linhas.size(); ++i)
            m_linhas[i].valorAntigo = antigos[i];
        LbSalvando->setVisible(false);
        for (QPushButton *b : {BtImprimir, BtFechar, BtSalvar})
            b->setEnabled(true);
        Dialogs::error(e.message());
    }
    if (salvo) {
        // The animation runs only after a successful commit. After two ticks, about 1.4 s,
        // terminarAnimacao shows the final message.
        TimerSalvando->start();
        gravacao.confirmar(this);
    }
    // The company is reloaded whether or not the save succeeded.
    if (empresaGlobal)
        empresaGlobal->carregarEmpresa(1);
}

void TFormConfiguracoesEx::tickSalvando()
{
    LbSalvando->setText(LbSalvando->text() + QLatin1Char('.'));
    // For example, "Salvando..." gains one dot, then a second, and on the second tick the
    // animation ends.
    if (++m_ticks >= 2)
        terminarAnimacao();
}

void TFormConfiguracoesEx::terminarAnimacao()
{
    TimerSalvando->stop();
    LbSalvando->setText(QStringLiteral("Configurações salvas com sucesso."));
    for (QPushButton *b : {BtImprimir, BtFechar, BtSalvar})
        b->setEnabled(true);
    TimerLimpar->start();
}

void TFormConfiguracoesEx::done(int resultado)
{
    // The company is reloaded on closing only while a session is connected. Errors are ignored so
    // the dialog always closes.
    if (empresaGlobal && usuarioGlobal && usuarioGlobal->conectado()) {
        try {
            empresaGlobal->carregarEmpresa(1);
        } catch (const KxError &) {
        }
    }
    QDialog::done(resultado);
}

void TFormConfiguracoesEx::LoadSettingsLog()
{
    GradeLog->setRowCount(0);
    TKxBDados log;
    // Only audit texts that start with "Configuração:" are listed, in id order.
    log.OpenSimple(QStringLiteral("SELECT  * FROM AUDITORIA\r\nwhere ST_TEXTO_AUD starting 'Configuração:'\r\n"
                                  " ORDER BY ID_AUDITORIA_AUD"));
    for (; !log.Eof(); log.Next()) {
        const int r = GradeLog->rowCount();
        GradeLog->insertRow(r);
        GradeLog->setItem(r, 0, new QTableWidgetItem(log.AsString(QStringLiteral("ID_USUARIO_USU"))));
        GradeLog->setItem(r, 1, new QTableWidgetItem(
                                    log.AsDateTime(QStringLiteral("DT_DATA_AUD")).toString(QStringLiteral("dd/MM/yy"))));
        GradeLog->setItem(r, 2, new QTableWidgetItem(log.AsString(QStringLiteral("ST_TEXTO_AUD"))));
        if (r % 2 == 1)
            for (int c = 0; c < 3; ++c)
                GradeLog->item(r, c)->setBackground(AmareloClaro);
    }
}

void TFormConfiguracoesEx::PrintSettings(const QString &empresa)
{
    // The report uses the rectangular logo when the ini says so.
    TKxRelatorio rel(KxUteis::ToBool(lerIni(QStringLiteral("geral"), QStringLiteral("logoretangular"))), QString(),
                     true);
    rel.conf.titulo = QStringLiteral("Configurações");
    rel.conf.tituloC = rel.conf.titulo;
    rel.conf.condominio = empresa;
    rel.conf.rodape = usuarioGlobal ? usuarioGlobal->rodapeEmpresa() : QString();
    rel.conf.naozebrar = KxUteis::ToBool(lerIni(QStringLiteral("RelatorioXml"), QStringLiteral("NaoZebrar")));
    rel.Add();
    // A debug.txt in the debug folder adds a column telling where each setting is stored.
    const bool depuracao = QFile::exists(TcustomDados::pastaDebug() + QStringLiteral("debug.txt"));
    const auto coluna = [&rel](const QString &texto, int largura, const QString &estilo = QString(),
                               int alinhamento = TKxColuna::Esquerda) {
        rel.coluna.setTxt(texto);
        rel.coluna.largura = largura;
        rel.coluna.estilo = estilo;
        rel.coluna.alinhamento = alinhamento;
        rel.ColunaAdd();
    };
    rel.linha.estilo = QStringLiteral("cabecalho");
    coluna(QStringLiteral("Configuração"), 20);
    coluna(QStringLiteral("Valor"), 20);
    if (depuracao)
        coluna(QStringLiteral("TITULO_VARIAVEL/NOME_VARIAVEL"), 25);
    coluna(QStringLiteral("HINT"), 40);
    rel.LinhaAdd();
    for (const Linha &linha : m_linhas) {
        rel.linha.estilo.clear();
        if (linha.cabecalho) {
            // A group row is one bold column, 100 wide.
            coluna(linha.dados.grupo, 100, QStringLiteral("negrito"));
        } else {
            const TConfDados &d = linha.dados;
            coluna(d.titulo, 20);
            coluna(linha.valor.trimmed(), 20);
            if (depuracao) {
                // The last part of the key after '\'. It is prefixed by the section when there is
                // one, so section "proxy" and key "server" give "proxy/server".
                const QString parte = d.ident.section(QLatin1Char('\\'), -1);
                QString lugar = d.secao.isEmpty() ? parte : d.secao + QLatin1Char('/') + parte;
                // A place that is just "/" prints as blank.
                coluna(lugar == QLatin1String("/") ? QString() : lugar, 25, QString(), TKxColuna::Centro);
            }
            coluna(d.dica, 40);
        }
        rel.LinhaAdd();
    }
    rel.Visualizar();
}
