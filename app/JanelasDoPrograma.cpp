#include "JanelasDoPrograma.h"

#include "JanelasAvisos.h"
#include "JanelasOnline.h"

#include "AcoesAcordo.h"
#include "AlteraProxNumBoleto.h"
#include "SelecionarContaBanco.h"
#include "ArqRetorno.h"
#include "Assistente.h"
#include "AssistenteInadGeral.h"
#include "Backup.h"
#include "Balancete.h"
#include "CadCentroCusto.h"
#include "CadEmpresas.h"
#include "CadOcorrencia.h"
#include "CadPlanoContas.h"
#include "Clock.h"
#include "EditarAcordos.h"
#include "EscolhaClientes.h"
#include "KxRelatorio.h"
#include "KxUteis.h"
#include "Mensalidade.h"
#include "PrincipalUteis.h"
#include "ResultadoJanela.h"
#include "Dialogs.h"
#include "EmpresaClass.h"
#include "Errors.h"
#include "Caixa.h"
#include "CentroCustoClass.h"
#include "CobrancaClass.h"
#include "ConfiguracoesEx.h"
#include "ContaBancaria.h"
#include "ContaBancoClass.h"
#include "EmailCartas.h"
#include "EnviarBoletos.h"
#include "EtapasAssistente.h"
#include "FechamentoMes.h"
#include "GerarRemessa.h"
#include "ImportarCobrancas.h"
#include "ImpressaoBoletos.h"
#include "ImpressaoPrincipal.h"
#include "ImprimirLote.h"
#include "InstAdicionais.h"
#include "kxxml.h"
#include "KxXMLUteis.h"
#include "LiquidarBoletos.h"
#include "Marcadores.h"
#include "ModeloCobrancas.h"
#include "ModeloImpressao.h"
#include "NotificarInadiplencia.h"
#include "NovoBoleto.h"
#include "Paths.h"
#include "Principal.h"
#include "Ocorrencias.h"
#include "planilha.h"
#include "PlanoContasClass.h"
#include "ProdServ.h"
#include "ReDararoraraThread.h"
#include "RelClientes.h"
#include "RTFEditor.h"
#include "Sacado.h"
#include "SelecionarRel.h"
#include "SelFornecedor.h"
#include "SelImposto.h"
#include "SelPlanoContas.h"
#include "SelSacado.h"
#include "SelTipoImpressao.h"
#include "SegundaViaOnline.h"
#include "Segundaviaseusite.h"
#include "customDados.h"
#include "ServicosPrincipal.h"
#include "TesourariaClass.h"
#include "TipoOcorrencia.h"

#include <QLineEdit>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTreeView>
#include <optional>

namespace JanelasDoPrograma {

namespace {

// The pickers the main window keeps between openings; freed with it.
QPointer<TFormSelImposto> impostos;
QPointer<TFormSelFornecedor> fornecedores;

int abrirImpostos(TFormPrincipal &principal)
{
    if (!impostos)
        impostos = new TFormSelImposto(&principal);
    return impostos->carregarImpostos() ? impostos->exec() : 0;
}

int abrirFornecedores(TFormPrincipal &principal)
{
    if (!fornecedores)
        fornecedores = new TFormSelFornecedor(&principal);
    if (!fornecedores->pesquisarFornecedores()) {
        delete fornecedores;
        return 0;
    }
    // shown as the register, not to choose one
    fornecedores->modoSelecao = false;
    return fornecedores->exec();
}

// The selected company's accounts.
int abrirContas(TFormPrincipal &principal)
{
    TFormContaBancaria contas(usuarioGlobal, &principal);
    contas.listarContas(ServicosPrincipal(principal).idEmpresaSelecionada().toInt());
    return contas.exec();
}

// The selected company's register; OK (1) makes the main window reload its companies.
int abrirEmpresa(TFormPrincipal &principal)
{
    TFormCadEmpresas cadastro(usuarioGlobal, &principal);
    cadastro.carregarEmpresa(ServicosPrincipal(principal).idEmpresaSelecionada().toInt());
    return cadastro.exec() == QDialog::Accepted ? 1 : 0;
}

// Modal windows that need only their parent.
template<typename Janela>
int abrirModal(TFormPrincipal &principal)
{
    Janela janela(&principal);
    return janela.exec();
}

template<typename Janela>
int abrirComServicos(TFormPrincipal &principal)
{
    ServicosPrincipal servicos(principal);
    Janela janela(servicos, &principal);
    return janela.exec();
}

// The new-charge dialog: a new charge, or the charge the list chose to edit.
int abrirNovaCobranca(TFormPrincipal &principal, bool edicao)
{
    TFormNovoBoleto janela(usuarioGlobal, &principal);
    janela.idEmpresa = ServicosPrincipal(principal).idEmpresaSelecionada();
    if (edicao) {
        janela.CbFormaPagamento->setCurrentIndex(principal.formaPagamentoEdicao < janela.CbFormaPagamento->count()
                                                     ? principal.formaPagamentoEdicao
                                                     : 0);
        if (!janela.carregarCobranca(principal.idCobrancaEdicao))
            return 0;
    } else {
        janela.novaCobranca();
    }
    const bool ok = janela.exec() == QDialog::Accepted;
    // "Adicionar outro após esse" leaves by "&Fechar" after creating charges
    return ok || janela.criouCobrancas() ? 1 : 0;
}

// The composition report "104D" of the charges in idsSelecionados: shown by the
// companion program, or saved as CSV.
const QString ParametrosComposicao = QStringLiteral(
    "Geração_inicio=30/12/1899;Geração_fim=30/12/1899;Vencimento_inicio=30/12/1899;Vencimento_fim=30/12/1899;"
    "Liquidação_inicio=30/12/1899;Liquidação_fim=30/12/1899;Com_Geração=sim;Com_Vencimento=sim;Com_Liquidação=sim;");

int relatorioComposicao(TFormPrincipal &principal, bool csv)
{
    const bool retangular = KxUteis::ToBool(Principal::lerIniGlobal(QStringLiteral("logo"), QStringLiteral("retangular")));
    QString arquivo;
    if (csv) {
        arquivo = Dialogs::instance().saveFileName(QString(), QString(), QStringLiteral("csv|*.csv"));
        if (arquivo.isEmpty())
            return 0;
        if (!arquivo.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            arquivo += QStringLiteral(".csv");
    }
    try {
        TKxRelatorio relatorio(retangular, QString(), true);
        relatorio.AddById(QStringLiteral("104D"),
                          ParametrosComposicao
                              + (csv ? QString()
                                     : QStringLiteral("Ordenar_Por=") + QString::number(principal.cobrancas.ordemComposicao)),
                          QDate(1899, 12, 30), Principal::obterGlobalInfo());
        if (csv)
            relatorio.SaveCSV(arquivo);
        else
            relatorio.Visualizar();
    } catch (const KxError &erro) {
        Dialogs::error(erro.message());
        return 0;
    }
    return 1;
}

// The customer pickers opened meanwhile share the main window's recent searches.
struct BuscasRecentes
{
    explicit BuscasRecentes(TFormPrincipal &principal) { TFormSelSacado::definirListaBuscas(&principal.listaBuscas); }
    ~BuscasRecentes() { TFormSelSacado::definirListaBuscas(nullptr); }
};

// The treasury's consistency test that runs before the closing date moves.
QStringList testeNivel1(const QDate &inicio, const QDate &fim)
{
    TTesourariaClass tesouraria;
    TKxParams params = tesouraria.testeNivel1Gp(usuarioGlobal);
    params.SetParam(QStringLiteral("DATA_INICIO"), inicio.toString(QStringLiteral("dd/MM/yyyy")));
    params.SetParam(QStringLiteral("DATA_FIM"), fim.toString(QStringLiteral("dd/MM/yyyy")));
    return tesouraria.testeNivel1(params.CheckParams());
}

// The agreements window, kept between openings as the default wizard wants it.
QPointer<TFormEditarAcordos> acordos;

void abrirAcordosDoCliente(QWidget *pai, const QString &idSacado)
{
    if (!acordos)
        acordos = new TFormEditarAcordos(pai);
    acordos->idSacado = idSacado;
    acordos->listarAcordos();
    acordos->exec();
}

void mostrarRelatorio(QWidget *, const QString &codigo, const QString &parametros)
{
    TKxRelatorio relatorio(KxUteis::ToBool(Principal::lerIniGlobal(QStringLiteral("logo"), QStringLiteral("retangular"))),
                           QString(), true);
    relatorio.AddById(codigo, parametros, Clock::today(), globalInfo);
    relatorio.Visualizar();
}

// The default wizard, with the customer filter of the main window preset when asked.
int abrirInadimplencia(TFormPrincipal &principal, bool comFiltro)
{
    TFormAssistenteInadGeral::Acoes acoes;
    acoes.acordos = abrirAcordosDoCliente;
    acoes.escolherCliente = [](QWidget *pai, const QString &inicial, QString &id, QString &nome) {
        TFormGeral escolha;
        if (!TFormSelSacado::selecionarSacado(escolha, pai, inicial) || escolha.idSacado.isEmpty())
            return false;
        id = escolha.idSacado;
        nome = escolha.textoSacado;
        return true;
    };
    acoes.ocorrencias = [](QWidget *pai, const QString &idSacado, const QString &rotulo) {
        TFormOcorrencias livro(pai);
        livro.filtrarCliente(idSacado, rotulo);
        livro.exec();
    };
    acoes.porCodigo = EscolhaClientes::porCodigo;
    acoes.relatorio = mostrarRelatorio;
    TFormAssistenteInadGeral::definirAcoes(acoes);
    TFormAssistenteInadGeral assistente(&principal);
    if (comFiltro) {
        assistente.idSacado = principal.idSacado;
        assistente.nomeSacado = principal.textoSacado;
        assistente.EdClientes->setText(principal.textoSacado);
    }
    return assistente.exec();
}

// "Empresa" with no company yet: the first company, as the wizard's first step
// registers it (only the administrator may), then the main window selects it.
int novaEmpresa(TFormPrincipal &principal)
{
    ServicosPrincipal servicos(principal);
    if (EtapasAssistente::somenteAdministrador()) {
        if (Dialogs::confirm(EtapasAssistente::PerguntaAdministrador))
            servicos.reiniciarSessao();
        return 0;
    }
    if (!servicos.cadastrarEmpresa())
        return 0;
    servicos.recarregarEmpresas();
    return 1;
}

// On every activation with a session: the accounts of the company's default chart,
// and the account picker reloads them.
void renovarPlanoContas(TFormPrincipal &)
{
    planoContasClass::renovarContasGlobal(nullptr, planoContasClass::planoPadraoEmpresa());
    planoContasClass::seletorContas().carregarContas(-1);
}

// The main window's slip print job as the bank-account register drives it.
class ImpressaoDaJanela : public TImpressaoBoletos
{
public:
    bool iniciarImpressao(bool semDialogo) override
    {
        return FormPrincipal && FormPrincipal->iniciarImpressao(semDialogo);
    }
    void adicionarBoleto(int idCobranca) override { (void)adicionar(idCobranca, nullptr); }
    QString adicionarBoletoEmAberto(int idCobranca) override
    {
        QString semBoleto;
        if (!adicionar(idCobranca, &semBoleto) && !semBoleto.isEmpty())
            return TCobranca::avisoSemBoleto(idCobranca, semBoleto);
        return {};
    }
    void finalizarImpressao() override
    {
        if (FormPrincipal)
            FormPrincipal->finalizarImpressao();
    }

private:
    // A charge the bank's rules cannot number is left as it was; the others go on.
    static bool adicionar(int idCobranca, QString *semBoleto)
    {
        if (!FormPrincipal)
            return false;
        try {
            return FormPrincipal->adicionarBoleto(QString::number(idCobranca), semBoleto);
        } catch (const KxError &) {
            return false;
        }
    }
};


// "Migrar para financeiro": the special lines of the charges (interest, fine,
// discounts...) get their accounts and cost centres, once, so that the treasury
// can show them.
int migrarFinanceiro(TFormPrincipal &principal)
{
    TCobranca cobranca;
    TKxParams p = cobranca.migrarProdutosEspeciaisGp(usuarioGlobal);
    try {
        TCentroCustoClass centros;
        centros.abrirCentrosCustoPadrao();
        for (; !centros.Eof(); centros.Next())
            p.SetParam(centros.AsInteger(QStringLiteral("FL_TIPO_CC")) == 1 ? QStringLiteral("ID_CENTRO_CUSTO_CC_PROJ")
                                                                           : QStringLiteral("ID_CENTRO_CUSTO_CC_DEP"),
                       centros.AsString(QStringLiteral("ID_CENTRO_CUSTO_CC")));
    } catch (const KxError &e) {
        Dialogs::warning(e.message());
        return 0;
    }
    if (p.GetParam(QStringLiteral("ID_CENTRO_CUSTO_CC_PROJ")).isEmpty()
        || p.GetParam(QStringLiteral("ID_CENTRO_CUSTO_CC_DEP")).isEmpty()) {
        if (Dialogs::confirm(QStringLiteral("Você ainda não configurou o centro de custo padrão. Deseja fazer isso agora?")))
            principal.abrirJanela(QStringLiteral("CentrodeCusto1Click"));
        return 0;
    }
    const std::pair<const char *, const char *> contas[] = {
        {"produto.sem.composicao", "CONTA_SEM_COMPOSICAO"},
        {"conta.receitas.acordo", "CONTA_ACORDO"},
        {"conta.receitas.desconto", "CONTA_DESCONTO"},
        {"conta.receitas.custoacordo", "CONTA_OUTROS_CUSTOS"},
        {"conta.receitas.juros", "CONTA_JUROS"},
        {"conta.receitas.multa", "CONTA_MULTA"},
        {"conta.receitas.correcao", "CONTA_ATUALIZACAO"},
        {"conta.receitas.honorario", "CONTA_HONORARIO"},
        {"conta.receitas.pgmtmenor", "CONTA_PAGAMENTO_MENOR"},
        {"conta.receitas.pgmtmaior", "CONTA_PAGAMENTO_MAIOR"},
        {"conta.receitas.consumopgmtmenor", "CONTA_CONSUMO_PAGAMENTO_MENOR"},
        {"conta.receitas.consumopgmtmaior", "CONTA_CONSUMO_PAGAMENTO_MAIOR"},
    };
    for (const auto &[chave, parametro] : contas) {
        TEmpresa empresa;
        TKxParams c = empresa.lerConfiguracaoGp(usuarioGlobal);
        c.SetParam(QStringLiteral("ST_NOME_CONF"), QLatin1String(chave));
        p.SetParam(QLatin1String(parametro), Principal::valorDaLista(QStringLiteral("Conf"), empresa.lerConfiguracao(c)));
    }
    const int plano = planoContasClass::planoPadraoEmpresa();
    if (plano > 0)
        p.SetParam(QStringLiteral("ID_PLANOCONTA_PLC"), QString::number(plano));
    if (!p.MissingFieldsText().isEmpty()) {
        if (Dialogs::confirm(plano > 0
                                 ? QStringLiteral("Você ainda não configurou todas as contas especias. Deseja fazer isso agora?")
                                 : QStringLiteral("Você ainda não criou um plano de contas padrão. Deseja fazer isso agora?")))
            principal.abrirJanela(QStringLiteral("PlanodeContas1Click"));
        return 0;
    }
    const QStringList r = cobranca.migrarProdutosEspeciais(p);
    if (const QString erro = Principal::valorDaLista(QStringLiteral("msg_erro"), r); !erro.trimmed().isEmpty()) {
        Dialogs::warning(erro);
        return 0;
    }
    return 1;
}

// Toolbar "Caixa": the migration first; the cash book once it has been done.
int abrirCaixa(TFormPrincipal &principal)
{
    migrarFinanceiro(principal);
    if (Principal::lerIniGlobal(QStringLiteral("Migracao"), QStringLiteral("status")) != QLatin1String("1"))
        return 0;
    if (!FormCaixa)
        FormCaixa = new TFormCaixa(&principal);
    int resultado = 0;
    if (FormCaixa->carregarCaixa(-1))
        resultado = FormCaixa->exec();
    delete FormCaixa;
    return resultado;
}

int abrirSelTipoImpressao(TFormPrincipal &principal)
{
    // "&XML Sincronização": the second-copy document of the selected company's open charges
    principal.opcoesImpressao.gerarArquivoSegundaVia = [&principal](const QString &nome) {
        QString arquivo;
        QStringList semNumeroDoBanco;
        const int boletos = SegundaViaOnline::gerarArquivoSegundaVia(
            ServicosPrincipal(principal).idEmpresaSelecionada(), nome, arquivo, &semNumeroDoBanco);
        Dialogs::information(QStringLiteral("Arquivo gerado com %1 boleto(s):\r\n%2").arg(boletos).arg(arquivo));
        if (!semNumeroDoBanco.isEmpty())
            Dialogs::warning(SegundaViaOnline::avisoSemNumeroDoBanco(semNumeroDoBanco));
    };
    TFormSelTipoImpressao dialogo(principal.opcoesImpressao, &principal);
    return dialogo.exec() == QDialog::Accepted ? 1 : 2;
}

// The report selector's pickers and e-mail queue live above the reports library.
void instalarSeletoresRelatorio()
{
    TFormSelecionarRel::Seletores &s = TFormSelecionarRel::seletores();
    s.contaBancaria = [](QWidget *pai, const QString &id) -> std::optional<std::pair<QString, QString>> {
        TFormSelecionarContaBanco seletor(pai);
        seletor.carregarContas();
        if (!id.isEmpty() && id != QLatin1String("-1"))
            seletor.selecionarConta(id.toInt());
        if (seletor.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{seletor.idContaSelecionada(), seletor.descricaoContaSelecionada()};
    };
    s.descricaoConta = [](const QString &id) {
        TFormSelecionarContaBanco seletor;
        seletor.carregarContas();
        seletor.selecionarConta(id.toInt());
        return seletor.idContaSelecionada() == id.trimmed() ? seletor.descricaoContaSelecionada() : QString();
    };
    s.sacados = [](QWidget *pai, const QString &ids) { return TFormSelSacado::selecionarSacados(pai, ids); };
    s.tipoOcorrencia = [](QWidget *pai) -> std::optional<std::pair<QString, QString>> {
        TFormSelecionarTipoOcorrencia seletor(pai);
        if (seletor.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{seletor.idSelecionado(), seletor.descricaoSelecionada()};
    };
    s.dadosEnvio = [](QWidget *pai) -> std::optional<TFormSelecionarRel::DadosEnvio> {
        const TFormEnviarBoletos::DadosEnvio d = TFormEnviarBoletos::obterDadosEnvio(pai);
        if (!d.confirmado)
            return std::nullopt;
        return TFormSelecionarRel::DadosEnvio{d.endereco, d.copia, d.texto, d.assunto};
    };
    s.enviarEmail = [](const QString &para, const QString &copia, const QString &assunto, const QString &html) {
        KxXMLUteis::enfileirarEmailHtml(QString(), para, assunto, KxXMLUteis::lerNomeRemetente(), copia, QString(), html,
                                        QString());
        KxXMLUteis::executarEnvioEmails();
    };
}

} // namespace

// The letter windows' way to the e-mail queue and the companion program.
EmailCartas::Servicos servicosEmail()
{
    EmailCartas::Servicos s;
    s.enfileirar = [](const EmailCartas::Mensagem &m) {
        try {
            QString html;
            KxXMLUteis::MergeEmailTemplate(m.texto, m.rodape, QStringLiteral("template-email.html"), html);
            KxXMLUteis::enfileirarEmailHtml(m.nomeDestinatario, m.enderecos, m.assunto, QString(), m.copiaOculta,
                                            QString(), html, m.texto, m.anexos);
            return true;
        } catch (const std::exception &) {
            return false;
        }
    };
    // The slip through the main window's print job, into the program's temporary folder.
    s.boletoPdf = [](int idCobranca) {
        if (!FormPrincipal)
            return QString();
        const QString pasta = Paths::resolve(QStringLiteral("TEMP\\"));
        QDir().mkpath(pasta);
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("boleto-%1.pdf").arg(idCobranca));
        return FormPrincipal->gravarBoletoPdf(QString::number(idCobranca), arquivo) ? arquivo : QString();
    };
    s.executarEnvio = KxXMLUteis::executarEnvioEmails;
    s.abrirConfiguracao = KxXMLUteis::abrirConfiguracaoEmails;
    s.abrirFila = KxXMLUteis::abrirFilaEmails;
    s.nomeRemetente = KxXMLUteis::lerNomeRemetente;
    s.emailRemetente = KxXMLUteis::lerEmailRemetente;
    s.gravarRemetente = KxXMLUteis::gravarRemetenteEmail;
    return s;
}

void registrar()
{
    AcoesAcordo::definir(mostrarRelatorio, [](QWidget *, const QStringList &ids, bool comDialogo) {
        TImpressaoBoletos *impressao = TImpressaoBoletos::instancia();
        if (!impressao || !impressao->iniciarImpressao(!comDialogo))
            return false;
        // An instalment settled or cancelled since the editor read it gets no payable slip.
        QStringList fechadas;
        for (const QString &id : ids)
            if (const QString aviso = impressao->adicionarBoletoEmAberto(id.toInt()); !aviso.isEmpty())
                fechadas << aviso;
        ImpressaoPrincipal::avisarNaoImpressas(fechadas);
        impressao->finalizarImpressao();
        return true;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("NovaEmpresa"), novaEmpresa);
    TFormPrincipal::registrarJanela(QStringLiteral("FazerBackup1Click"), [](TFormPrincipal &principal) {
        TFormBackup backup(globalInfo, &principal);
        backup.manterSessaoDoPrograma();
        if (usuarioGlobal)
            backup.selecionarBase(usuarioGlobal->arquivoBanco());
        return backup.exec();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("Configuracoes1Click"), [](TFormPrincipal &principal) {
        TFormConfiguracoesEx configuracoes(&principal);
        configuracoes.ShowSettingsGroup(QString());
        return configuracoes.exec();
    });
    TFormPrincipal::registrarAtivacao(renovarPlanoContas);
    static ImpressaoDaJanela impressao;
    TImpressaoBoletos::instalar(&impressao);
    TFormPrincipal::registrarJanela(QStringLiteral("TFormSelTipoImpressao"), abrirSelTipoImpressao);
    TFormSelTipoImpressao::abrirSegundaViaSeuSite = [] {
        TFormSegundaviaseusite janela(QApplication::activeModalWidget());
        janela.exec();
    };
    TFormSelTipoImpressao::abrirConfiguracoes = [] {
        if (FormPrincipal)
            FormPrincipal->abrirJanela(QStringLiteral("Configuracoes1Click"));
    };
    TFormPrincipal::registrarJanela(QStringLiteral("InadimplenciaClick"),
                                    [](TFormPrincipal &principal) { return abrirInadimplencia(principal, false); });
    TFormPrincipal::registrarJanela(QStringLiteral("Acordos1Click"),
                                    [](TFormPrincipal &principal) { return abrirInadimplencia(principal, true); });
    TFormPrincipal::registrarJanela(QStringLiteral("Mensalidades1Click"), [](TFormPrincipal &principal) {
        TFormMensalidade mensalidades(&principal);
        return mensalidades.exec();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("Assistente1Click"), [](TFormPrincipal &principal) {
        ServicosPrincipal acoes(principal);
        TFormAssistente assistente(acoes, &principal);
        return assistente.exec();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("Clientes1Click"), [](TFormPrincipal &principal) {
        const BuscasRecentes buscas(principal);
        int resultado = 0;
        {
            TFormSacado clientes(&principal);
            resultado = clientes.exec();
        }
        // the groups may have changed
        principal.carregarGrupos();
        return resultado;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("selecionarClienteFiltro"), [](TFormPrincipal &principal) {
        const BuscasRecentes buscas(principal);
        return TFormSelSacado::selecionarSacado(principal, &principal, QString(), true) ? 1 : 0;
    });
    // a sheet's "Imprimir" runs its report through the report engine
    TformPlanilha::definirRelatorio(imprimirRelatorioClientes);
    TFormPrincipal::registrarJanela(QStringLiteral("Contabancria1Click"), abrirContas);
    TFormPrincipal::registrarJanela(QStringLiteral("Empresa1Click"), abrirEmpresa);
    TFormPrincipal::registrarJanela(QStringLiteral("Imposto1Click"), abrirImpostos);
    TFormPrincipal::registrarJanela(QStringLiteral("Fornecedor1Click"), abrirFornecedores);
    TFormPrincipal::registrarJanela(QStringLiteral("PlanodeContas1Click"), [](TFormPrincipal &principal) {
        TFormCadPlanoContas::abrir(&principal);
        return 1;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("CentrodeCusto1Click"), [](TFormPrincipal &principal) {
        TFormCadCentroCusto::abrir(&principal);
        return 1;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("ProdutoseServicos1Click"), [](TFormPrincipal &principal) {
        TFormProdServ produtos(&principal);
        return produtos.exec();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("ArqRetornoClick"), abrirComServicos<TFormArqRetorno>);
    TFormPrincipal::registrarJanela(QStringLiteral("ImportarCobrancas1Click"),
                                    abrirComServicos<TFormImportarCobrancas>);
    TFormPrincipal::registrarJanela(QStringLiteral("Marcadores1Click"), abrirModal<TFormMarcadores>);
    TFormPrincipal::registrarJanela(QStringLiteral("TiposdeOcorrencia1Click"), abrirModal<TFormTipoOcorrencia>);
    TFormPrincipal::registrarJanela(QStringLiteral("Alterarproxnmerodeboleto1Click"),
                                    abrirModal<TFormAlteraProxNumBoleto>);
    TFormPrincipal::registrarJanela(QStringLiteral("RelatoriosXML1Click"), [](TFormPrincipal &principal) {
        TFormSelecionarRel selecionar(globalInfo, &principal);
        return selecionar.exibirComSelecao(QString(), QDate()) ? 1 : 0;
    });
    instalarSeletoresRelatorio();
    const std::pair<const char *, QString> prestacoes[] = {
        {"PrestacaoContas1Click", QStringLiteral("Prestação de Contas")},
        {"PrestacaoContasResumida1Click", QStringLiteral("P.C. Resumida")},
        {"PrestacaoContasAnual1Click", QStringLiteral("P.C. Anual")},
        {"PrestacaoContasBoleto1Click", QStringLiteral("P.C. Boleto")}};
    for (const auto &[acao, selecao] : prestacoes)
        TFormPrincipal::registrarJanela(QLatin1String(acao), [selecao](TFormPrincipal &principal) {
            TFormSelecionarRel selecionar(globalInfo, &principal);
            return selecionar.exibirComSelecao(selecao, QDate()) ? 1 : 0;
        });
    TFormPrincipal::registrarJanela(QStringLiteral("Gerarremessa2Click"), [](TFormPrincipal &principal) {
        ServicosPrincipal servicos(principal);
        TFormGerarRemessa::abrir(servicos, &principal);
        return 1;
    });
    // the main window's "Liquidar cobrança(s) marcada(s)", once only open charges stay marked
    TFormPrincipal::registrarJanela(QStringLiteral("LiquidarBoletos"), [](TFormPrincipal &principal) {
        ServicosPrincipal servicos(principal);
        TFormLiquidarBoletos liquidar(servicos, &principal);
        liquidar.preparar();
        return liquidar.exec();
    });
    // the new-charge dialog: the customer picker and the print session of the main window
    TFormNovoBoleto::escolherSacado = [](TFormNovoBoleto &janela) {
        TFormGeral destino;
        destino.texto6 = janela.idEmpresa;
        if (!TFormSelSacado::selecionarSacado(destino, &janela))
            return false;
        janela.idSacado = destino.idSacado;
        janela.nomeSacado = destino.textoSacado;
        return true;
    };
    TFormNovoBoleto::imprimirBoletos = [](QWidget *, const QStringList &ids, bool semSaida) {
        if (!FormPrincipal || !FormPrincipal->iniciarImpressao(semSaida))
            return;
        for (const QString &id : ids) {
            try {
                FormPrincipal->adicionarBoleto(id);
            } catch (const KxError &) {
            }
        }
        FormPrincipal->finalizarImpressao();
    };
    // the batch print's customer box: the customer picker with the main window's searches
    TFormImprimirLote::seletorSacado = [](TFormGeral &lote) {
        std::optional<BuscasRecentes> buscas;
        if (FormPrincipal)
            buscas.emplace(*FormPrincipal);
        return TFormSelSacado::selecionarSacado(lote, dynamic_cast<QWidget *>(&lote));
    };
    TFormPrincipal::registrarJanela(QStringLiteral("NovaCobranca"),
                                    [](TFormPrincipal &principal) { return abrirNovaCobranca(principal, false); });
    TFormPrincipal::registrarJanela(QStringLiteral("EditarCobranca"),
                                    [](TFormPrincipal &principal) { return abrirNovaCobranca(principal, true); });
    TFormPrincipal::registrarJanela(QStringLiteral("Instruesadicionaisparaocaixa1Click"),
                                    abrirModal<TFormInstAdicionais>);
    TFormPrincipal::registrarJanela(QStringLiteral("Relatriodecomposies1Click"),
                                    [](TFormPrincipal &principal) { return relatorioComposicao(principal, false); });
    TFormPrincipal::registrarJanela(QStringLiteral("Composiesdascobranasmarcadas1Click"),
                                    [](TFormPrincipal &principal) { return relatorioComposicao(principal, true); });
    TFormPrincipal::registrarJanela(QStringLiteral("testeNivel1Click"), migrarFinanceiro);
    TFormPrincipal::registrarJanela(QStringLiteral("ToolButton11Click"), abrirCaixa);
    TFormPrincipal::registrarJanela(QStringLiteral("Caixa1Click"), abrirCaixa);
    TFormPrincipal::registrarJanela(QStringLiteral("Balancete1Click"), [](TFormPrincipal &principal) {
        TFormBalancete balancete(&principal);
        return balancete.exec();
    });
    FechamentoMes::registrarTesteNivel1(testeNivel1);
    JanelasOnline::registrar();
    EmailCartas::instalar(servicosEmail());
    EscolhaCliente::instalar([](QWidget *pai) {
        TFormGeral escolhido;
        return TFormSelSacado::selecionarSacado(escolhido, pai) ? escolhido.idSacado : QString();
    });
    TFormPrincipal::registrarJanela(QStringLiteral("ConfigurarEmail1Click"), [](TFormPrincipal &) {
        KxXMLUteis::abrirConfiguracaoEmails();
        return 1;
    });
    TFormPrincipal::registrarJanela(QStringLiteral("FilaEmails1Click"), [](TFormPrincipal &) {
        KxXMLUteis::abrirFilaEmails();
        return 1;
    });
    JanelasAvisos::registrar();
    TFormModelo::instalarEscolhaClientes(
        [](QWidget *pai, const QString &marcados) { return TFormSelSacado::selecionarSacados(pai, marcados); });
    TFormPrincipal::registrarJanela(QStringLiteral("Modelos1Click"), abrirModal<TFormModelo>);
    TFormPrincipal::registrarJanela(QStringLiteral("LivroOcorrencias1Click"), abrirModal<TFormOcorrencias>);
    kxxml::instalarEditorRtf([](const QString &texto, const QString &variaveis) {
        return TFormRTFEditor::editar(texto, variaveis, FormPrincipal);
    });
}

} // namespace JanelasDoPrograma
