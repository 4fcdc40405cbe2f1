#include "MenuPrincipal.h"

#include "PrincipalUteis.h"
#include "ServicoOnline.h"

#include <QHash>
#include <QSet>

namespace MenuPrincipal {

namespace {

const QString NaoPermitido = QStringLiteral("Acesso não permitido.");
const QString Negado = QStringLiteral("Acesso negado.");

Entrada livre(QStringList caminho, QString acao, QString atalho = QString())
{
    Entrada e;
    e.caminho = std::move(caminho);
    e.acao = std::move(acao);
    e.atalho = std::move(atalho);
    return e;
}

Entrada comDireito(QStringList caminho, QString acao, QList<int> direitos, QString recusa = NaoPermitido,
                   QString atalho = QString(), bool aviso = false)
{
    Entrada e = livre(std::move(caminho), std::move(acao), std::move(atalho));
    e.teste = Teste::Direito;
    e.direitos = std::move(direitos);
    e.recusa = std::move(recusa);
    e.recusaComoAviso = aviso;
    return e;
}

Entrada verificado(QStringList caminho, QString acao, int numero, QString recusa, QString atalho = QString(),
                   bool aviso = false)
{
    Entrada e = comDireito(std::move(caminho), std::move(acao), {numero}, std::move(recusa), std::move(atalho), aviso);
    e.teste = Teste::Verificacao;
    return e;
}

Entrada oculta(Entrada e)
{
    e.visivel = false;
    return e;
}

QList<Entrada> montarEntradas()
{
    const QString arquivo = QStringLiteral("Arquivo"), cadastro = QStringLiteral("Cadastro"),
                  cobrancas = QStringLiteral("Cobranças"), online = QStringLiteral("On-line"),
                  remessa = QStringLiteral("Remessa"), marcar = QStringLiteral("Marcar"), ferramentas = QStringLiteral("Ferramentas"),
                  relatorios = QStringLiteral("Relatórios"), ajuda = QStringLiteral("Ajuda"),
                  auxiliares = QStringLiteral("Auxiliares"), selecao = QStringLiteral("Seleção de Relatórios"),
                  loja = QStringLiteral("Boleto loja virtual"), downloads = QStringLiteral("Downloads");
    return {
        livre({arquivo, QStringLiteral("Fazer logout")}, QStringLiteral("Logout1Click")),
        comDireito({arquivo, QStringLiteral("Fazer backup")}, QStringLiteral("FazerBackup1Click"), {29}, Negado),
        livre({arquivo, QStringLiteral("Sair")}, QStringLiteral("Sair1Click"), QStringLiteral("Ctrl+Q")),

        oculta(verificado({cadastro, QStringLiteral("Assistente de cadastro")}, QStringLiteral("Assistente1Click"), 1,
                          Negado)),
        livre({cadastro, QStringLiteral("Clientes")}, QStringLiteral("Clientes1Click")),
        livre({cadastro, QStringLiteral("Contas bancárias")}, QStringLiteral("Contabancria1Click")),
        livre({cadastro, QStringLiteral("Empresa")}, QStringLiteral("Empresa1Click")),
        comDireito({cadastro, QStringLiteral("Configurações")}, QStringLiteral("Configuracoes1Click"), {56}, Negado),
        livre({cadastro, QStringLiteral("Imposto")}, QStringLiteral("Imposto1Click")),
        livre({cadastro, QStringLiteral("Fornecedor")}, QStringLiteral("Fornecedor1Click")),
        livre({cadastro, QStringLiteral("Plano de Contas")}, QStringLiteral("PlanodeContas1Click")),
        livre({cadastro, QStringLiteral("Centro de Custo")}, QStringLiteral("CentrodeCusto1Click")),
        comDireito({cadastro, QStringLiteral("Marcadores")}, QStringLiteral("Marcadores1Click"), {58}),
        comDireito({cadastro, QStringLiteral("Produtos e Serviços")}, QStringLiteral("ProdutoseServicos1Click"), {32},
                   NaoPermitido, QStringLiteral("Ctrl+S")),
        comDireito({cadastro, QStringLiteral("Tabela de Atualização Monetária")},
                   QStringLiteral("TabelaAtualizacao1Click"), {63}),
        comDireito({cadastro, QStringLiteral("Tipos de Ocorrência")}, QStringLiteral("TiposdeOcorrencia1Click"), {81},
                   NaoPermitido, QString(), true),

        comDireito({cobrancas, QStringLiteral("Nova cobrança")}, QStringLiteral("Nova1Click"), {6}, NaoPermitido,
                   QStringLiteral("Ctrl+N")),
        comDireito({cobrancas, QStringLiteral("Editar cobrança selecionada")},
                   QStringLiteral("Editarcobranasmarcadas1Click"), {39}),
        livre({cobrancas, QStringLiteral("Buscar cobrança pelo código")}, QStringLiteral("Encontrarboleto1Click"),
              QStringLiteral("F3")),
        livre({cobrancas, QStringLiteral("Excluir cobranças marcadas")}, QStringLiteral("Excluir1Click"),
              QStringLiteral("Ctrl+X")),
        comDireito({cobrancas, QStringLiteral("Cancelar cobranças marcadas")}, QStringLiteral("Cancelar1Click"), {14},
                   NaoPermitido, QStringLiteral("Ctrl+K")),
        livre({cobrancas, QStringLiteral("Desfazer cancelamento das cobranças marcadas")},
              QStringLiteral("Desfazercancelamento1Click")),
        comDireito({cobrancas, QStringLiteral("Estornar cobranças marcadas")}, QStringLiteral("Desfazer1Click"), {18},
                   NaoPermitido, QStringLiteral("Ctrl+E")),
        livre({cobrancas, QStringLiteral("Alterar vencimento cobranças marcadas")},
              QStringLiteral("Alterardatadevencimentodascobranas1Click")),
        verificado({cobrancas, QStringLiteral("Acordos")}, QStringLiteral("Acordos1Click"), 41, Negado),
        livre({cobrancas, QStringLiteral("Imprimir cobranças marcadas")}, QStringLiteral("Imprimirmarcados1Click"),
              QStringLiteral("Ctrl+P")),
        livre({cobrancas, QStringLiteral("Imprimir cobranças em lote")}, QStringLiteral("ImprimirLote1Click")),
        comDireito({cobrancas, QStringLiteral("Notificar por e-mail")}, QStringLiteral("Notificarporemail1Click"), {21}),
        comDireito({cobrancas, QStringLiteral("Mensalidades")}, QStringLiteral("Mensalidades1Click"), {8}, Negado),
        comDireito({cobrancas, QStringLiteral("Importar cobranças")}, QStringLiteral("ImportarCobrancas1Click"),
                   {6, 64}),
        comDireito({cobrancas, QStringLiteral("Liquidar cobrança(s) marcada(s)")}, QStringLiteral("Liquidar1Click"),
                   {11}, NaoPermitido, QStringLiteral("Ctrl+L")),
        comDireito({cobrancas, QStringLiteral("Exportar cobranças")}, QStringLiteral("Exportarcobranas1Click"), {75}),
        comDireito({cobrancas, QStringLiteral("Configurações"), QStringLiteral("Alterar número da prox. cobrança")},
                   QStringLiteral("Alterarproxnmerodeboleto1Click"), {15}),
        livre({cobrancas, QStringLiteral("Configurações"), QStringLiteral("Alterar juros das cobranças marcadas")},
              QStringLiteral("alterarJurosDasMarcadasClick")),
        livre({cobrancas, QStringLiteral("Configurações"), QStringLiteral("Alterar multa das cobranças marcadas")},
              QStringLiteral("Alterarmultadascobranasmarcadas1Click")),
        livre({cobrancas, QStringLiteral("Configurações"), QStringLiteral("Nunca alterar nosso num. das cob. marcadas")},
              QStringLiteral("NalterarNNClick")),
        livre({cobrancas, QStringLiteral("Configurações"), QStringLiteral("Sempre alterar nosso num. das cob. marcadas")},
              QStringLiteral("Semprealterarnossonumdascobmarcadas1Click")),
        verificado({cobrancas, QStringLiteral("Configurações"), QStringLiteral("Instruções adicionais para o caixa")},
                   QStringLiteral("Instruesadicionaisparaocaixa1Click"), 40, Negado),

        livre({online, QStringLiteral("Privacidade")}, QStringLiteral("Privacidade1Click")),
        livre({online, loja, QStringLiteral("O que é")}, QStringLiteral("Oque1Click")),
        livre({online, QStringLiteral("Sincronização de boletos")}, QStringLiteral("Sincronizacao1Click"),
              QStringLiteral("Ctrl+B")),
        livre({online, QStringLiteral("Sincronização de boletos completa")},
              QStringLiteral("SincronizacaoCompleta1Click")),
        livre({online, QStringLiteral("Acesso administrativo pela internet")},
              QStringLiteral("AcessoAdministrativo1Click")),
        livre({online, QStringLiteral("Como meus clientes podem acessar 2. via ?")},
              QStringLiteral("ComoAcessar2via1Click")),
        livre({online, QStringLiteral("Configurar envio de e-mail")}, QStringLiteral("ConfigurarEmail1Click")),
        livre({online, QStringLiteral("Fila de envio de e-mails")}, QStringLiteral("FilaEmails1Click"),
              QStringLiteral("Ctrl+F")),

        comDireito({remessa, QStringLiteral("Marcar cobranças para remessa")},
                   QStringLiteral("Marcarcobranaspararemessa1Click"), {28}),
        comDireito({remessa, QStringLiteral("Desmarcar cobranças para remessa")},
                   QStringLiteral("Desmarcarcobranaspararemessa1Click"), {28}),
        comDireito({remessa, QStringLiteral("Gerar remessa")}, QStringLiteral("Gerarremessa2Click"), {28}),
        livre({remessa, QStringLiteral("Qual o significado das cores ?")}, QStringLiteral("SignificadoCores1Click")),

        livre({marcar, QStringLiteral("Marcar todas as cobranças")}, QStringLiteral("Marcartodas1Click"),
              QStringLiteral("Ctrl+A")),
        livre({marcar, QStringLiteral("Desmarcar todas as cobranças")}, QStringLiteral("Desmarcartodas1Click"),
              QStringLiteral("Ctrl+D")),
        livre({marcar, QStringLiteral("Marcar cobranças com vencimento entre...")},
              QStringLiteral("Marcaritenscomvencimentoem1Click")),
        livre({marcar, QStringLiteral("Marcar cobranças liquidadas entre...")},
              QStringLiteral("Marcarcobranasliquidadasentre1Click")),
        livre({marcar, QStringLiteral("Marcar cobranças com código entre...")},
              QStringLiteral("Marcarboletoscomcdigoentre1Click")),

        verificado({ferramentas, QStringLiteral("Livro de ocorrências")}, QStringLiteral("LivroOcorrencias1Click"), 42,
                   Negado, QStringLiteral("Ctrl+O")),
        livre({ferramentas, QStringLiteral("Fechar mês")}, QStringLiteral("FecharMes1Click")),
        livre({ferramentas, QStringLiteral("Abrir mês")}, QStringLiteral("AbrirMes1Click")),
        verificado({ferramentas, QStringLiteral("Caixa")}, QStringLiteral("Caixa1Click"), 65, Negado),

        verificado({relatorios, QStringLiteral("Relatórios XML")}, QStringLiteral("RelatoriosXML1Click"), 60, Negado,
                   QStringLiteral("Ctrl+R"), true),
        verificado({relatorios, QStringLiteral("Balancete")}, QStringLiteral("Balancete1Click"), 73, Negado),
        livre({relatorios, selecao, QStringLiteral("Prestação de Contas")}, QStringLiteral("PrestacaoContas1Click")),
        livre({relatorios, selecao, QStringLiteral("Prestação de Contas Resumida")},
              QStringLiteral("PrestacaoContasResumida1Click")),
        livre({relatorios, selecao, QStringLiteral("Prestação de Contas Anual")},
              QStringLiteral("PrestacaoContasAnual1Click")),
        livre({relatorios, selecao, QStringLiteral("Prestação de Contas no Boleto")},
              QStringLiteral("PrestacaoContasBoleto1Click")),
        comDireito({relatorios, QStringLiteral("Composições das cobranças marcadas"), QStringLiteral("Imprimir")},
                   QStringLiteral("Relatriodecomposies1Click"), {25}),
        comDireito({relatorios, QStringLiteral("Composições das cobranças marcadas"),
                    QStringLiteral("Salvar Excel (csv)")},
                   QStringLiteral("Composiesdascobranasmarcadas1Click"), {25}),
        livre({relatorios, QStringLiteral("Carta de inadimplência")}, QStringLiteral("Cartadeinadiplncia1Click")),
        comDireito({relatorios, QStringLiteral("Modelos ")}, QStringLiteral("Modelos1Click"), {59}, NaoPermitido,
                   QStringLiteral("Ctrl+M")),

        livre({ajuda, auxiliares, QStringLiteral("Diretório de instalação")}, QStringLiteral("DiretorioInstalacao1Click")),
        livre({ajuda, auxiliares, QStringLiteral("Caminho do DB")}, QStringLiteral("CaminhoDB1Click")),
        livre({ajuda, auxiliares, QStringLiteral("Diretorio de Depuração")}, QStringLiteral("DiretorioDepuracao1Click")),
        livre({ajuda, auxiliares, QStringLiteral("Teste de Consistência")}, QStringLiteral("TestenivelClick")),
        livre({ajuda, auxiliares, QStringLiteral("Migrar para financeiro")}, QStringLiteral("testeNivel1Click")),
        livre({ajuda, auxiliares, QStringLiteral("Corrigir bug Ocorrências")},
              QStringLiteral("CorrigirDBOcorrencia1Click")),
        livre({ajuda, auxiliares, QStringLiteral("Reprocessar Skm")}, QStringLiteral("ReprocessarSkm1Click")),
        livre({ajuda, auxiliares, QStringLiteral("Migrar campos adicionais")},
              QStringLiteral("Migrarcamposadicionais1Click")),
        livre({ajuda, QStringLiteral("Suporte: Chamados")}, QStringLiteral("SuporteChamados1Click")),
        livre({ajuda, QStringLiteral("Suporte: Acesso remoto")}, QStringLiteral("SuporteAcessoRemoto1Click")),
        livre({ajuda, QStringLiteral("Suporte: Chat")}, QStringLiteral("SuporteChat1Click")),
        livre({ajuda, QStringLiteral("Site Telmarune")}, QStringLiteral("SiteTelmarune1Click")),
        livre({ajuda, downloads, QStringLiteral("ReDararorara Lite")}, QStringLiteral("DownloadLite1Click")),
        livre({ajuda, downloads, QStringLiteral("ReDararorara Profissional")},
              QStringLiteral("DownloadProfissional1Click")),
        livre({ajuda, downloads, QStringLiteral("ReDararorara Corporativo")},
              QStringLiteral("DownloadCorporativo1Click")),
    };
}

} // namespace

const QStringList &menusPrincipais()
{
    static const QStringList menus{QStringLiteral("Arquivo"),    QStringLiteral("Cadastro"),
                                   QStringLiteral("Cobranças"),  QStringLiteral("On-line"),
                                   QStringLiteral("Remessa"),    QStringLiteral("Marcar"),
                                   QStringLiteral("Ferramentas"), QStringLiteral("Relatórios"),
                                   QStringLiteral("Ajuda")};
    return menus;
}

const QList<Entrada> &entradas()
{
    static const QList<Entrada> lista = montarEntradas();
    return lista;
}

const QList<Botao> &botoes()
{
    static const QList<Botao> lista{
        {QStringLiteral("Atualizar"), QStringLiteral("Recarregar cobranças abaixo."), QStringLiteral("BTRecarregarClick")},
        {QStringLiteral("Config."), QStringLiteral("Configurações da empresa"), QStringLiteral("Configuracoes1Click")},
        {QStringLiteral("Arq. retorno"), QStringLiteral("Processar arquivos retorno."), QStringLiteral("ArqRetornoClick")},
        {QStringLiteral("Segunda via"), QStringLiteral("Visualizar segunda via de boleto."),
         QStringLiteral("SegundaViaClick")},
        {QStringLiteral("Imprimir"), QStringLiteral("Imprimir boletos bancários."),
         QStringLiteral("Imprimirmarcados1Click")},
        {QStringLiteral("Clientes"), QStringLiteral("Cadastrar/Editar clientes cadastrados."),
         QStringLiteral("Clientes1Click")},
        {QStringLiteral("Caixa"), QStringLiteral("Lançamentos e movimentações da empresa"),
         QStringLiteral("ToolButton11Click")},
        {QStringLiteral("Inad."), QStringLiteral("Controle de Inadimplência"), QStringLiteral("InadimplenciaClick")},
        {QStringLiteral("Loja virtual"), QStringLiteral("Boleto loja virtual"), QStringLiteral("LojaVirtualClick"), false},
        {QStringLiteral("Suporte"), QStringLiteral("Suporte on-line"), QStringLiteral("SuporteChat1Click")},
        {QStringLiteral("Apres."), QStringLiteral("Apresentação ReDararorara"), QStringLiteral("ApresentacaoClick")},
    };
    return lista;
}

const Entrada *entradaDaAcao(const QString &acao)
{
    for (const Entrada &e : entradas())
        if (e.acao == acao)
            return &e;
    return nullptr;
}

bool precisaEmpresa(const QString &acao)
{
    static const QSet<QString> acoes{
        QStringLiteral("Clientes1Click"),          QStringLiteral("Configuracoes1Click"),
        QStringLiteral("Imposto1Click"),           QStringLiteral("Fornecedor1Click"),
        QStringLiteral("PlanodeContas1Click"),     QStringLiteral("CentrodeCusto1Click"),
        QStringLiteral("Marcadores1Click"),        QStringLiteral("ProdutoseServicos1Click"),
        QStringLiteral("TabelaAtualizacao1Click"), QStringLiteral("TiposdeOcorrencia1Click"),
        QStringLiteral("Nova1Click"),              QStringLiteral("Imprimirmarcados1Click"),
        QStringLiteral("ImprimirLote1Click"),      QStringLiteral("ImportarCobrancas1Click"),
        QStringLiteral("Alterarproxnmerodeboleto1Click"), QStringLiteral("Sincronizacao1Click"),
        QStringLiteral("SincronizacaoCompleta1Click"), QStringLiteral("LivroOcorrencias1Click"),
        QStringLiteral("FecharMes1Click"),         QStringLiteral("AbrirMes1Click"),
        QStringLiteral("RelatoriosXML1Click"),     QStringLiteral("PrestacaoContas1Click"),
        QStringLiteral("PrestacaoContasResumida1Click"), QStringLiteral("PrestacaoContasAnual1Click"),
        QStringLiteral("PrestacaoContasBoleto1Click"), QStringLiteral("Modelos1Click"),
        QStringLiteral("SegundaViaClick"),         QStringLiteral("ToolButton11Click"),
        QStringLiteral("InadimplenciaClick"),      QStringLiteral("LojaVirtualClick"),
        QStringLiteral("FazerBackup1Click"),
    };
    return acoes.contains(acao);
}

bool mudaCobrancas(const QString &acao)
{
    static const QSet<QString> acoes{
        // customers: name, telephone, e-mail and address of the rows
        QStringLiteral("Clientes1Click"), QStringLiteral("Assistente1Click"),
        QStringLiteral("Migrarcamposadicionais1Click"),
        // the accounts the rows carry (bank, agency, portfolio)
        QStringLiteral("Contabancria1Click"),
        // charges edited, created, settled or sent to the bank
        QStringLiteral("Editarcobranasmarcadas1Click"), QStringLiteral("ImportarCobrancas1Click"),
        QStringLiteral("Gerarremessa2Click"), QStringLiteral("ArqRetornoClick"), QStringLiteral("Acordos1Click"),
        QStringLiteral("InadimplenciaClick"), QStringLiteral("Mensalidades1Click"),
        QStringLiteral("ToolButton11Click"), QStringLiteral("Caixa1Click"),
        // rates and the nosso número setting of the marked charges
        QStringLiteral("alterarJurosDasMarcadasClick"), QStringLiteral("Alterarmultadascobranasmarcadas1Click"),
        QStringLiteral("NalterarNNClick"), QStringLiteral("Semprealterarnossonumdascobmarcadas1Click"),
        // slips numbered and counted as printed, on paper or attached to e-mails
        QStringLiteral("Imprimirmarcados1Click"), QStringLiteral("ImprimirLote1Click"),
        QStringLiteral("Notificarporemail1Click"),
        // the company's default rates, shown on the rows that have none of their own
        QStringLiteral("Configuracoes1Click"),
    };
    return acoes.contains(acao);
}

bool mudaEmpresa(const QString &acao)
{
    return acao == QLatin1String("Configuracoes1Click") || acao == QLatin1String("Assistente1Click");
}

bool permitido(const Entrada &entrada)
{
    for (int direito : entrada.direitos) {
        const bool tem = entrada.teste == Teste::Verificacao ? Principal::verificarPermissao(direito)
                                                               : Principal::temAcesso(direito);
        if (!tem)
            return false;
    }
    return true;
}

QString endereco(const QString &acao)
{
    static const QString site = QStringLiteral("https://www.telmarune.com.br");
    static const QHash<QString, QString> paginas{
        {QStringLiteral("SignificadoCores1Click"), site + QStringLiteral("/ajuda/cores-das-cobrancas")},
        {QStringLiteral("SuporteChamados1Click"), site + QStringLiteral("/suporte/chamados")},
        {QStringLiteral("SuporteAcessoRemoto1Click"), site + QStringLiteral("/suporte/acesso-remoto")},
        {QStringLiteral("SuporteChat1Click"), site + QStringLiteral("/suporte/chat")},
        {QStringLiteral("SiteTelmarune1Click"), site},
        {QStringLiteral("DownloadLite1Click"), site + QStringLiteral("/downloads/redararorara-lite")},
        {QStringLiteral("DownloadProfissional1Click"), site + QStringLiteral("/downloads/redararorara-profissional")},
        {QStringLiteral("ApresentacaoClick"), site + QStringLiteral("/redararorara/apresentacao")},
    };
    // the virtual store is described by the online service, wherever it is configured
    if (acao == QLatin1String("Oque1Click"))
        return ServicoOnline::url(QStringLiteral("/lojavirtual.php"));
    return paginas.value(acao);
}

} // namespace MenuPrincipal
