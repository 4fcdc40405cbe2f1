#include "SelTipoImpressao.h"

#include "Dialogs.h"
#include "EmpresaClass.h"
#include "KxUteis.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "ResumoPC.h"
#include "ResumoPcClass.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct Layout
{
    const char *titulo;
    int modelo;
};

// By stored layout number.
const Layout Layouts[12] = {
    {"Boleto A", 19},           {"Boleto A - Ofício ", 22},   {"Boleto A - Jato de tinta (não recomendado)", 25},
    {"Boleto B - Ofício", 21},  {"Carnê 2 vias por folha", 2}, {"Carnê 3 vias por folha", 18},
    {"Recibo A", 24},           {"Recibo B", 26},              {"Apenas Prestação Ofício", 30},
    {"Boleto B", 28},           {"Apenas Prestação", 29},      {"Etiquetas", 8},
};
constexpr int JatoDeTinta = 2;

const QString SiteAjuda = QStringLiteral("https://www.telmarune.com.br/ajuda/impressao-de-boletos");
const QString SiteBiro = QStringLiteral("https://www.telmarune.com.br/biro");

QString ler(const QString &secao, const QString &chave)
{
    return Principal::lerIniGlobal(secao, chave);
}

QStringList resultadoModelos(TResumoPc &resumos, const QString &id)
{
    TKxParams params = resumos.carregarModelosPrestacaoGp(usuarioGlobal);
    if (!id.isEmpty())
        params.SetParam(QStringLiteral("ID_RESUMO_PC"), id);
    return resumos.carregarModelosPrestacao(params);
}

} // namespace

TFormSelTipoImpressao::TFormSelTipoImpressao(TOpcoesImpressao &opcoes, QWidget *parent)
    : QDialog(parent), m_opcoes(opcoes)
{
    setWindowTitle(QStringLiteral("Configurações de impressão"));
    // No close box: the dialog ends through its buttons.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    montar();
    GetTipoBoleto();
    GetConfiguracoesAdicionais();
    EdEnderecoPostagem->setPlainText(
        KxUteis::UnescapeTokens(ler(QStringLiteral("Impressão"), QStringLiteral("endereçopostagem"))));
}

int TFormSelTipoImpressao::modeloDoTipo(int tipo)
{
    return tipo >= 0 && tipo < 12 ? Layouts[tipo].modelo : 0;
}

void TFormSelTipoImpressao::montar()
{
    auto *raiz = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral("Configurações de impressão"), this);
    QFont f = cabecalho->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    cabecalho->setFont(f);
    raiz->addWidget(cabecalho);

    PageControl = new QTabWidget(this);
    raiz->addWidget(PageControl);

    // Tab "Configurações".
    auto *config = new QWidget;
    auto *grade = new QGridLayout(config);
    auto *modelos = new QGroupBox(QStringLiteral("Modelo"), config);
    auto *gradeModelos = new QGridLayout(modelos);
    grupoLayouts = new QButtonGroup(this);
    for (int i = 0; i < 12; ++i) {
        layouts[i] = new QRadioButton(QString::fromUtf8(Layouts[i].titulo), modelos);
        grupoLayouts->addButton(layouts[i], i);
        gradeModelos->addWidget(layouts[i], i % 6, i / 6);
    }
    grade->addWidget(modelos, 0, 0);

    auto *opcoes = new QGroupBox(QStringLiteral("Opções"), config);
    auto *colOpcoes = new QVBoxLayout(opcoes);
    ChAlertaPendentes = new QCheckBox(QStringLiteral("Alerta de cobranças pendentes (individual)"), opcoes);
    ChAlertaAdimplentes = new QCheckBox(QStringLiteral("Parabéns aos adimplentes (Individual)"), opcoes);
    ChSenhasSegundaVia = new QCheckBox(QStringLiteral("Senhas da \"Segunda via On-Line\""), opcoes);
    CxFrenteverso = new QCheckBox(QStringLiteral("Impressão frente e verso (requer impressora capacitada)*"), opcoes);
    ChNaoImprimirData = new QCheckBox(QStringLiteral("Não imprimir data de vencimento*"), opcoes);
    ChNaoImprimirComposicao = new QCheckBox(QStringLiteral("Não exibir composição das cobranças"), opcoes);
    for (QCheckBox *c : {ChAlertaPendentes, ChAlertaAdimplentes, ChSenhasSegundaVia, CxFrenteverso,
                         ChNaoImprimirData, ChNaoImprimirComposicao})
        colOpcoes->addWidget(c);
    auto *saibaMaisSenhas = new QLabel(QStringLiteral("<a href=\"#\">Saiba mais</a>"), opcoes);
    colOpcoes->addWidget(saibaMaisSenhas);
    grade->addWidget(opcoes, 0, 1);

    auto *corpo = new QGroupBox(QStringLiteral("Informações para o corpo do boleto"), config);
    auto *linhaCorpo = new QGridLayout(corpo);
    CbCorpoBoleto = new QComboBox(corpo);
    BtConfigurar = new QPushButton(QStringLiteral("&Configurar"), corpo);
    Image5 = new QLabel(corpo);
    Image5->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    Label1 = new QLabel(corpo);
    Label1->setWordWrap(true);
    linhaCorpo->addWidget(CbCorpoBoleto, 0, 0, 1, 2);
    linhaCorpo->addWidget(BtConfigurar, 0, 2);
    linhaCorpo->addWidget(Image5, 1, 0);
    linhaCorpo->addWidget(Label1, 1, 1, 1, 2);
    linhaCorpo->setColumnStretch(1, 1);
    Image5->hide();
    Label1->hide();
    grade->addWidget(corpo, 1, 0);

    auto *importante = new QGroupBox(QStringLiteral("Importante"), config);
    auto *colImportante = new QVBoxLayout(importante);
    colImportante->addWidget(new QLabel(QStringLiteral("Antes de imprimir, certifique-se de ter homologado o layout\n"
                                                       "do boleto em cada conta bancária. Altamente recomendado a \n"
                                                       "utilização de Impressoras a Laser"),
                                        importante));
    auto *saibaMais = new QPushButton(QStringLiteral("Saiba mais"), importante);
    colImportante->addWidget(saibaMais, 0, Qt::AlignLeft);
    grade->addWidget(importante, 1, 1);
    PageControl->addTab(config, QStringLiteral("Configurações"));

    // Tab "Birô".
    auto *biro = new QWidget;
    auto *colBiro = new QVBoxLayout(biro);
    auto *aviso = new QLabel(QStringLiteral("Atenção: Use esta opção apenas se desejar tercerizar a impressão das "
                                            "cobranças. Consulte nossos preços!"),
                             biro);
    aviso->setWordWrap(true);
    colBiro->addWidget(aviso);
    auto *postagem = new QGroupBox(QStringLiteral(" Opções de postagem "), biro);
    auto *colPostagem = new QVBoxLayout(postagem);
    RadioGroup1 = new QButtonGroup(this);
    const char *itens[] = {"1. Postagem individual.", "2. Pacote para o mesmo endereço.", "3. Retirar na Telmarune."};
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(itens[i]), postagem);
        RadioGroup1->addButton(r, i);
        colPostagem->addWidget(r);
    }
    colBiro->addWidget(postagem);
    GrupoEndereco = new QGroupBox(QStringLiteral(" End. para postagem ( máx 3 linhas )"), biro);
    auto *colEndereco = new QVBoxLayout(GrupoEndereco);
    EdEnderecoPostagem = new QPlainTextEdit(GrupoEndereco);
    EdEnderecoPostagem->setMaximumHeight(70);
    EdEnderecoPostagem->installEventFilter(this);
    colEndereco->addWidget(EdEnderecoPostagem);
    colEndereco->addWidget(new QLabel(QStringLiteral("Clique na caixa de texto acima para editar o destinatário."),
                                      GrupoEndereco));
    GrupoEndereco->hide();
    colBiro->addWidget(GrupoEndereco);
    BtXmlSincronizacao = new QPushButton(QStringLiteral("&XML Sincronização"), biro);
    colBiro->addWidget(BtXmlSincronizacao, 0, Qt::AlignLeft);
    colBiro->addStretch();
    PageControl->addTab(biro, QStringLiteral("Birô"));

    auto *oQueE = new QWidget;
    auto *colOQueE = new QVBoxLayout(oQueE);
    auto *explicacao = new QLabel(QStringLiteral("O Birô imprime, envelopa e posta as suas cobranças: você envia "
                                                 "os boletos pelo programa e a Telmarune cuida do resto."),
                                  oQueE);
    explicacao->setWordWrap(true);
    colOQueE->addWidget(explicacao);
    auto *conhecer = new QPushButton(QStringLiteral("Conhecer o serviço"), oQueE);
    colOQueE->addWidget(conhecer, 0, Qt::AlignLeft);
    colOQueE->addStretch();
    PageControl->addTab(oQueE, QStringLiteral("O que é?"));

    auto *botoes = new QHBoxLayout;
    BtRedefinir = new QPushButton(QStringLiteral("Redefinir Padrões"), this);
    BtBiro = new QPushButton(QStringLiteral("&Birô"), this);
    BtSalvarXML = new QPushButton(QStringLiteral("&Salvar em XML"), this);
    BTImprimir = new QPushButton(QStringLiteral("&Visualizar"), this);
    BTImprimir->setDefault(true);
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botoes->addWidget(BtRedefinir);
    botoes->addWidget(BtBiro);
    botoes->addStretch();
    botoes->addWidget(BtSalvarXML);
    botoes->addWidget(BTImprimir);
    botoes->addWidget(BtCancelar);
    raiz->addLayout(botoes);

    connect(BTImprimir, &QPushButton::clicked, this, [this] {
        if (Visualizar())
            accept();
    });
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtSalvarXML, &QPushButton::clicked, this, &TFormSelTipoImpressao::BtSalvarXMLClick);
    connect(BtConfigurar, &QPushButton::clicked, this, &TFormSelTipoImpressao::BtConfigurarClick);
    connect(BtRedefinir, &QPushButton::clicked, this, &TFormSelTipoImpressao::BtRedefinirClick);
    connect(BtBiro, &QPushButton::clicked, this, [this, biro] { PageControl->setCurrentWidget(biro); });
    connect(CbCorpoBoleto, &QComboBox::activated, this, &TFormSelTipoImpressao::CbCorpoBoletoChange);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TFormSelTipoImpressao::postagemEscolhida);
    connect(EdEnderecoPostagem, &QPlainTextEdit::textChanged, this, &TFormSelTipoImpressao::limitarEndereco);
    connect(saibaMais, &QPushButton::clicked, this, [] { Principal::abrirEndereco(SiteAjuda); });
    connect(conhecer, &QPushButton::clicked, this, [] { Principal::abrirEndereco(SiteBiro); });
    connect(saibaMaisSenhas, &QLabel::linkActivated, this, [] {
        if (!Principal::temAcesso(37)) {
            Dialogs::information(QStringLiteral("Acesso negado."));
            return;
        }
        if (Principal::privacidadeAtivada()) {
            Dialogs::error(QStringLiteral("Você bloqueou este recurso ao ativar o filtro de privacidade. \r\nPor favor, "
                                          "entre em On-line-> Privacidade, para mais detalhes. \r\nOperação cancelada!"));
            return;
        }
        if (abrirSegundaViaSeuSite)
            abrirSegundaViaSeuSite();
        else
            Dialogs::information(QStringLiteral("Esta função ainda não está disponível."));
    });
    connect(BtXmlSincronizacao, &QPushButton::clicked, this, [this] {
        const auto nome = Dialogs::instance().input(QStringLiteral("Exportar XML de sincronização"),
                                                    QStringLiteral("Nome do arquivo"), QStringLiteral("TESTE"));
        if (!nome)
            return;
        if (m_opcoes.gerarArquivoSegundaVia)
            m_opcoes.gerarArquivoSegundaVia(*nome);
        else
            Dialogs::information(QStringLiteral("Esta função ainda não está disponível."));
    });
}

void TFormSelTipoImpressao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!m_mostrado) {
        m_mostrado = true;
        carregarResumo();
    }
}

void TFormSelTipoImpressao::GetTipoBoleto()
{
    const int tipo = KxUteis::ToInt(ler(QStringLiteral("tipoboleto"), QStringLiteral("Cobranças")));
    grupoLayouts->setExclusive(false);
    for (QRadioButton *r : layouts)
        r->setChecked(false);
    grupoLayouts->setExclusive(true);
    if (tipo >= 0 && tipo < 12)
        layouts[tipo]->setChecked(true);
}

void TFormSelTipoImpressao::GetConfiguracoesAdicionais()
{
    const auto b = [](const QString &secao, const QString &chave) { return KxUteis::ToBool(ler(secao, chave)); };
    CxFrenteverso->setChecked(b(QStringLiteral("Impressão"), QStringLiteral("frenteeverso")));
    ChNaoImprimirData->setChecked(b(QStringLiteral("Impressão"), QStringLiteral("naoimprimirvencimento")));
    ChSenhasSegundaVia->setChecked(b(QStringLiteral("2viaseusite"), QStringLiteral("mostrar")));
    ChAlertaAdimplentes->setChecked(b(QStringLiteral("Impressão"), QStringLiteral("alertaadimplente")));
    ChAlertaPendentes->setChecked(b(QStringLiteral("Impressão"), QStringLiteral("alertapendentes")));
    ChNaoImprimirComposicao->setChecked(ler(QStringLiteral("Cobranças"), QStringLiteral("boletoComComposicão")).trimmed()
                                        == QStringLiteral("Não Exibir"));
}

void TFormSelTipoImpressao::SetTipoBoleto()
{
    const int tipo = grupoLayouts->checkedId();
    if (tipo >= 0)
        m_opcoes.modeloImpressao = Layouts[tipo].modelo;
}

void TFormSelTipoImpressao::SetConfiguracoesAdicionais()
{
    m_opcoes.alertaPendentes = ChAlertaPendentes->isChecked();
    m_opcoes.alertaAdimplentes = ChAlertaAdimplentes->isChecked();
    m_opcoes.senhasSegundaVia = ChSenhasSegundaVia->isChecked();
    m_opcoes.frenteVerso = CxFrenteverso->isChecked();
    m_opcoes.jatoDeTinta = grupoLayouts->checkedId() == JatoDeTinta;
    m_opcoes.imprimirVencimento = !ChNaoImprimirData->isChecked();
    m_opcoes.exibirComposicao = !ChNaoImprimirComposicao->isChecked();
    m_opcoes.opcaoPostagem = RadioGroup1->checkedId();
}

void TFormSelTipoImpressao::carregarResumo()
{
    CbCorpoBoleto->clear();
    TResumoPc resumos;
    const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), resultadoModelos(resumos, QString()));
    if (!erro.isEmpty()) {
        Dialogs::error(erro);
        return;
    }
    QList<QPair<int, int>> tipos;
    for (resumos.First(); !resumos.Eof(); resumos.Next()) {
        const int id = resumos.AsInteger(QStringLiteral("ID_RESUMO_PC"));
        CbCorpoBoleto->addItem(resumos.AsString(QStringLiteral("ST_NOME_RESUMO_PC")).trimmed(), id);
        tipos.append({id, resumos.AsInteger(QStringLiteral("FL_TIPO_PC"))});
    }
    // The last chosen model; the first when none was stored or the name is gone.
    const QString guardado = ler(QStringLiteral("Cobranças"), QStringLiteral("modeloPC"));
    const int item = guardado.isEmpty() ? -1 : CbCorpoBoleto->findText(guardado, Qt::MatchExactly);
    CbCorpoBoleto->setCurrentIndex(item >= 0 ? item : (CbCorpoBoleto->count() > 0 ? 0 : -1));
    tipoModeloCorpo = 0;
    for (const auto &t : tipos)
        if (t.first == CbCorpoBoleto->currentData().toInt())
            tipoModeloCorpo = t.second;
}

void TFormSelTipoImpressao::CbCorpoBoletoChange()
{
    TResumoPc resumos;
    const QString erro = Principal::valorDaLista(
        QStringLiteral("msg_erro"), resultadoModelos(resumos, CbCorpoBoleto->currentData().toString()));
    if (!erro.isEmpty()) {
        Dialogs::error(erro);
        return;
    }
    resumos.First();
    tipoModeloCorpo = resumos.Eof() ? 0 : resumos.AsInteger(QStringLiteral("FL_TIPO_PC"));
    const QString nome = CbCorpoBoleto->currentText().trimmed();
    if (nome.isEmpty())
        return;
    const bool falta = tipoModeloCorpo == 1 ? !QFile::exists(TFormResumoPC::arquivoImagem(nome))
                                            : resumos.Eof() || resumos.AsString(QStringLiteral("ST_TEXTO_PC")).trimmed().isEmpty();
    Label1->setText(nome + QStringLiteral(" ainda não foi configurado, clique em configurar"));
    Label1->setVisible(falta);
    Image5->setVisible(falta);
    Principal::gravarIniGlobal(QStringLiteral("Cobranças"), QStringLiteral("modeloPC"), true, nome);
}

bool TFormSelTipoImpressao::Visualizar()
{
    // Without its picture the slips would go out with whatever body the last
    // print left: nothing of the print is taken.
    const QString imagem = TFormResumoPC::arquivoImagem(CbCorpoBoleto->currentText().trimmed());
    if (tipoModeloCorpo == 1 && !QFile::exists(imagem)) {
        Dialogs::warning(QStringLiteral("A imagem do modelo \"") + CbCorpoBoleto->currentText().trimmed()
                         + QStringLiteral("\" não foi encontrada:\r\n") + QDir::toNativeSeparators(imagem)
                         + QStringLiteral("\r\nClique em configurar para escolher a imagem ou escolha outro modelo."));
        return false;
    }
    SetTipoBoleto();
    SetConfiguracoesAdicionais();
    if (tipoModeloCorpo == 1) {
        m_opcoes.imagemCorpo = imagem;
        m_opcoes.textoCorpo.clear();
        return true;
    }
    if (CbCorpoBoleto->currentIndex() < 0) {
        // no model: a slip without body text
        m_opcoes.imagemCorpo.clear();
        m_opcoes.textoCorpo.clear();
        return true;
    }
    TResumoPc resumos;
    const QString erro = Principal::valorDaLista(
        QStringLiteral("msg_erro"), resultadoModelos(resumos, CbCorpoBoleto->currentData().toString()));
    if (!erro.isEmpty()) {
        Dialogs::warning(erro);
        return false;
    }
    resumos.First();
    m_opcoes.imagemCorpo.clear();
    m_opcoes.textoCorpo = resumos.Eof() ? QString() : resumos.AsString(QStringLiteral("ST_TEXTO_PC"));
    return true;
}

void TFormSelTipoImpressao::BtSalvarXMLClick()
{
    // The company's name in the desktop folder, as the file to propose.
    const QString nome = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                             .filePath((empresaGlobal ? empresaGlobal->nome.trimmed() : QString()) + QStringLiteral(".xml"));
    const QString arquivo = Dialogs::instance().saveFileName(QStringLiteral("Salvar em XML"), nome,
                                                             QStringLiteral("Arquivo XML (*.XML)"));
    if (!arquivo.isEmpty() && Visualizar()) {
        m_opcoes.exportarXml = true;
        m_opcoes.arquivoXml = arquivo;
        accept();
        return;
    }
    // Refused, the dialog stays with no export asked for: a later "&Visualizar"
    // prints and writes no file.
    m_opcoes.exportarXml = false;
    m_opcoes.arquivoXml.clear();
}

void TFormSelTipoImpressao::BtConfigurarClick()
{
    TFormResumoPC janela(this);
    janela.definirPosicao(CbCorpoBoleto->currentIndex());
    janela.exec();
    carregarResumo();
}

void TFormSelTipoImpressao::BtRedefinirClick()
{
    if (!Principal::temAcesso(56)) {
        Dialogs::information(QStringLiteral("Acesso negado."));
        return;
    }
    if (usuarioGlobal)
        usuarioGlobal->carregarIniDoBanco();
    if (abrirConfiguracoes)
        abrirConfiguracoes();
    GetTipoBoleto();
    GetConfiguracoesAdicionais();
    EdEnderecoPostagem->setPlainText(
        KxUteis::UnescapeTokens(ler(QStringLiteral("Impressão"), QStringLiteral("endereçopostagem"))));
    carregarResumo();
}

void TFormSelTipoImpressao::postagemEscolhida(int item)
{
    GrupoEndereco->setVisible(item == 1);
}

void TFormSelTipoImpressao::limitarEndereco()
{
    QStringList linhas = EdEnderecoPostagem->toPlainText().split(QLatin1Char('\n'));
    if (linhas.size() <= 3)
        return;
    linhas = linhas.mid(0, 3);
    const QSignalBlocker bloqueio(EdEnderecoPostagem);
    EdEnderecoPostagem->setPlainText(linhas.join(QLatin1Char('\n')));
    EdEnderecoPostagem->moveCursor(QTextCursor::End);
}

bool TFormSelTipoImpressao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdEnderecoPostagem && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const int linhas = EdEnderecoPostagem->toPlainText().split(QLatin1Char('\n')).size();
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && linhas >= 3)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
