/*
 * Empty company database, schema version 121.
 *
 * The scripts run in file-name order on a new database created with
 * DEFAULT CHARACTER SET WIN1252; they are written in UTF-8:
 *
 *   echo "CREATE DATABASE 'Nova_empresa.GDB' USER 'SYSDBA' PASSWORD 'masterkey'
 *         DEFAULT CHARACTER SET WIN1252;" | isql-fb -q
 *   for f in schema/[0-9]*.sql; do
 *     isql-fb -q -b -ch UTF8 -user SYSDBA -password masterkey -i "$f" Nova_empresa.GDB
 *   done
 *
 *   01-tabelas.sql   tables and primary keys
 *   02-funcoes.sql   UDF_ functions (PSQL)
 *   03-chaves.sql    generators, key triggers, foreign keys
 *   04-dados.sql     rows of the starting database
 *   05-indices.sql   indexes of the charges list and the composition lines
 *
 * The program runs the same files through EsquemaBanco::criarBancoVazio.
 * Money is NUMERIC(18,4): the program rounds stored amounts to 0,0001.
 * RECEBIMENTO.FL_STATUSFIN_RECB and RECEBIMENTO.ID_UNIDADE_UNI are left out on
 * purpose: a new company's database does not have them, and the statement that
 * names them fails there.
 */

/* Security: rights, audit */

CREATE TABLE ACESSO (
    ID_ACESSO_ACE                  INTEGER NOT NULL,
    ST_DESCRICAO_ACE               VARCHAR(100),
    CONSTRAINT PK_ACESSO PRIMARY KEY (ID_ACESSO_ACE)
);

CREATE TABLE ACESSOS (
    USUARIO                        VARCHAR(50) NOT NULL,
    ACESSO                         INTEGER NOT NULL
);

CREATE TABLE AUDITORIA (
    ID_AUDITORIA_AUD               INTEGER NOT NULL,
    DT_DATA_AUD                    TIMESTAMP,
    ID_USUARIO_USU                 VARCHAR(50),
    ST_TEXTO_AUD                   VARCHAR(150),
    ST_EMPRESA_AUD                 VARCHAR(20),
    CONSTRAINT PK_AUDITORIA PRIMARY KEY (ID_AUDITORIA_AUD)
);

CREATE TABLE ADMINISTRADORA (
    ST_ADMINISTRADORA_ADM          VARCHAR(100)
);

/* Settings */

CREATE TABLE ARQUIVO_INI (
    ST_NOMEARQUIVO_INI             VARCHAR(100) NOT NULL,
    ST_SESSAO_INI                  VARCHAR(200) NOT NULL,
    ST_VARIAVEL_INI                VARCHAR(200) NOT NULL,
    ST_VAL_INI                     BLOB SUB_TYPE TEXT,
    -- value column of databases before ST_VAL_INI; kept so old readers find it
    ST_VALOR_INI                   VARCHAR(1000)
);

CREATE TABLE EMPRESA (
    ID_EMPRESA_EMP                 INTEGER NOT NULL,
    ST_NOME_EMP                    VARCHAR(80),
    ST_NOMEREF_EMP                 VARCHAR(80),
    ST_CGC_EMP                     VARCHAR(18),
    ST_INSCRICAO_EMP               VARCHAR(30),
    ST_CNAE_EMP                    VARCHAR(20),
    ST_ENDERECO_EMP                VARCHAR(80),
    ST_COMPLEMENTO_EMP             VARCHAR(80),
    ST_CEP_EMP                     VARCHAR(20),
    ST_CIDADE_EMP                  VARCHAR(40),
    ST_ESTADO_EMP                  VARCHAR(40),
    ST_TELEFONE_EMP                VARCHAR(50),
    ST_EMAIL_EMP                   VARCHAR(100),
    ST_CONTRATO_EMP                VARCHAR(50),
    ST_APELIDO_EMP                 VARCHAR(50),
    ST_SEGURANCA_EMP               VARCHAR(100),
    ST_SENHA_EMP                   VARCHAR(100),
    ST_MD5_EMP                     VARCHAR(32),
    ST_VERSAO_EMP                  VARCHAR(20),
    ST_CARTA1COB_EMP               VARCHAR(100),
    ST_CARTA2COB_EMP               VARCHAR(100),
    ST_POSPAGAMENTO_EMP            VARCHAR(100),
    ST_RODAPE1_EMP                 VARCHAR(200),
    ST_RODAPE2_EMP                 VARCHAR(200),
    ST_RODAPE3_EMP                 VARCHAR(200),
    ST_INADIMPLENTE_EMP            VARCHAR(20),
    TX_CONTATOS_EMP                BLOB SUB_TYPE TEXT,
    TX_OBSERVACAO_EMP              BLOB SUB_TYPE TEXT,
    DT_CADASTRO_EMP                DATE,
    DT_ALTERACAO_SINCRO            DATE,
    FL_DESATIVAR_EMP               SMALLINT DEFAULT 0,
    FL_INDICACAO_EMP               SMALLINT,
    FL_INDISPONIBILIZAR_EMP        SMALLINT,
    FL_CRIPT_EMP                   SMALLINT,
    FL_TIPOCOD_EMP                 SMALLINT,
    FL_PRIVACIDADE_EMP             SMALLINT,
    FL_AUTOINADIMPLENCIA_EMP       SMALLINT,
    FL_COBRAR1APOS_EMP             SMALLINT,
    FL_COBRAR2APOS_EMP             SMALLINT,
    FL_LIGARAPOS_EMP               SMALLINT,
    FL_MSGJUROSMULTA_EMP           SMALLINT,
    FL_PRORATADIA_EMP              SMALLINT,
    FL_JUROSCOMPOSTOS_EMP          SMALLINT,
    FL_JUROSATUALIZAR_VL_BASE_EMP  SMALLINT,
    FL_MULTAATUALIZAR_VL_BASE_EMP  SMALLINT,
    FL_MULTASOBREJUROS_EMP         SMALLINT,
    FL_ATUALIZACAO_MONETARIA_EMP   SMALLINT,
    FL_DIASPARAATUALIZAR_EMP       SMALLINT,
    FL_DESCONTOVALORFIXO_EMP       SMALLINT,
    VL_TXJUROS_EMP                 NUMERIC(18,4),
    VL_TXMULTA_EMP                 NUMERIC(18,4),
    VL_TXDESCONTO_EMP              NUMERIC(18,4),
    NM_DESCONTOATEDIA_EMP          INTEGER,
    NM_TXHONORARIO_EMP             INTEGER,
    NM_NOSSONUMERO_EMP             INTEGER,
    ST_FERIADOS_EMP                VARCHAR(2000),
    CONSTRAINT PK_EMPRESA PRIMARY KEY (ID_EMPRESA_EMP)
);

CREATE TABLE EMPRESA_CONF (
    ID_EMPRESA_EMP                 INTEGER,
    ST_NOME_CONF                   VARCHAR(100) NOT NULL,
    ST_VALOR_CONF                  VARCHAR(1000)
);

/* Customers */

CREATE TABLE STATUS_CLIENTE (
    ID_STATUS_ST                   INTEGER NOT NULL,
    ST_STATUS_ST                   VARCHAR(50),
    CONSTRAINT PK_STATUS_CLIENTE PRIMARY KEY (ID_STATUS_ST)
);

CREATE TABLE GRUPO_CLIENTE (
    ID_GRUPO_GRP                   INTEGER NOT NULL,
    ST_NOME_GRP                    VARCHAR(200),
    ST_HIERARQUIA_GRP              VARCHAR(50),
    ST_ORDENACAO_GRP               VARCHAR(50),
    ST_VALOR_GRP                   VARCHAR(100),
    CONSTRAINT PK_GRUPO_CLIENTE PRIMARY KEY (ID_GRUPO_GRP)
);

CREATE TABLE SACADO (
    ID_SACADO_SAC                  INTEGER NOT NULL,
    ST_NOME_SAC                    VARCHAR(80),
    ST_NOMEREF_SAC                 VARCHAR(80),
    ST_CGC_SAC                     VARCHAR(18),
    ST_EMAIL_SAC                   VARCHAR(80),
    ST_TELEFONE_SAC                VARCHAR(30),
    ST_ENDERECO_SAC                VARCHAR(80),
    ST_NUMERO_SAC                  VARCHAR(10),
    ST_COMPLEMENTO_SAC             VARCHAR(80),
    ST_CIDADE_SAC                  VARCHAR(40),
    ST_ESTADO_SAC                  VARCHAR(40),
    ST_CEP_SAC                     VARCHAR(20),
    ST_INSCRICAO_SAC               VARCHAR(18),
    TX_OBSERVACAO_SAC              VARCHAR(1200),
    TX_CONTATOS_SAC                VARCHAR(1200),
    ST_DIAVENCIMENTO_SAC           SMALLINT,
    ST_CONTRATO_SAC                VARCHAR(10),
    DT_CADASTRO_SAC                DATE,
    DT_ALTERACAO_SINCRO            DATE,
    ST_SINCRO_SAC                  VARCHAR(64),
    ST_SINCROORDER_SAC             VARCHAR(64),
    CAMPO1                         VARCHAR(200),
    CAMPO2                         VARCHAR(200),
    CAMPO3                         VARCHAR(200),
    CAMPO4                         VARCHAR(200),
    DT_DESATIVACAO_SAC             DATE,
    FL_STATUS_SAC                  INTEGER,
    ID_GRUPO_GRP                   INTEGER,
    ST_SACADORNOME_SAC             VARCHAR(80),
    ST_SACADORCGC_SAC              VARCHAR(18),
    CONSTRAINT PK_SACADO PRIMARY KEY (ID_SACADO_SAC)
);

CREATE TABLE TIPO_OCORRENCIA (
    ID_TIPO_OCORRENCIA_TOCO        INTEGER NOT NULL,
    ST_DESCRICAO_TOCO              VARCHAR(50),
    CONSTRAINT PK_TIPO_OCORRENCIA PRIMARY KEY (ID_TIPO_OCORRENCIA_TOCO)
);

CREATE TABLE OCORRENCIAS (
    ID_OCORRENCIA_OCO              INTEGER NOT NULL,
    ID_CLIENTE_SAC                 INTEGER,
    ST_USUARIO_USR                 VARCHAR(50),
    DT_OCORRENCIA_OCO              DATE,
    ID_TIPO_OCORRENCIA_TOCO        INTEGER,
    ST_TITULO_UOC                  VARCHAR(100),
    TX_TEXTO_UOC                   BLOB SUB_TYPE TEXT,
    TX_CARTA_UOC                   BLOB SUB_TYPE TEXT,
    ID_MODELO_MOD                  INTEGER,
    DT_RETORNO_OCO                 DATE,
    ST_TITULOCARTA_OCO             VARCHAR(300),
    FL_INATIVO_OCO                 SMALLINT DEFAULT 0,
    CONSTRAINT PK_OCORRENCIAS PRIMARY KEY (ID_OCORRENCIA_OCO)
);

CREATE TABLE OCORRENCIAS_MODELO (
    ID_MODELO_MOD                  INTEGER NOT NULL,
    ST_TITULO_MOD                  VARCHAR(200),
    ST_CARTA_MOD                   BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_OCORRENCIAS_MODELO PRIMARY KEY (ID_MODELO_MOD)
);

CREATE TABLE TAGS (
    ID_TAG_TAG                     INTEGER NOT NULL,
    ST_NOME_TAG                    VARCHAR(100),
    ST_GRUPO_TAG                   VARCHAR(100),
    CONSTRAINT PK_TAGS PRIMARY KEY (ID_TAG_TAG)
);

CREATE TABLE TAG_OCORRENCIAS (
    ID_TAG_TAG                     INTEGER NOT NULL,
    ID_OCORRENCIA_OCO              INTEGER NOT NULL,
    DT_ENTRADA_TAO                 DATE
);

/* Extra-data sheets */

CREATE TABLE PLANILHA (
    ID_PLANILHA_PLAN               INTEGER NOT NULL,
    ST_NOME_PLAN                   VARCHAR(300) NOT NULL,
    ST_TABELA_PLAN                 VARCHAR(300) NOT NULL,
    CONSTRAINT PK_PLANILHA PRIMARY KEY (ID_PLANILHA_PLAN)
);

CREATE TABLE PLANILHA_COLUNAS (
    ID_COLUNA_PLC                  INTEGER NOT NULL,
    ID_PLANILHA_PLAN               INTEGER NOT NULL,
    ST_NOME_PLC                    VARCHAR(300) NOT NULL,
    ST_TIPO_PLC                    VARCHAR(1000) NOT NULL,
    ID_PLANOCONTAS_PLC             INTEGER,
    NM_ULTIMOPK_PLC                INTEGER,
    CONSTRAINT PK_PLANILHA_COLUNAS PRIMARY KEY (ID_COLUNA_PLC)
);

CREATE TABLE PLANILHA_DADOS (
    ID_PLANILHA_PLAN               INTEGER NOT NULL,
    ID_COLUNA_PLC                  INTEGER NOT NULL,
    ID_FK_PLD                      INTEGER NOT NULL,
    ID_PK_PLD                      INTEGER NOT NULL,
    ST_VALOR_PLD                   VARCHAR(300),
    ID_SACADO_SAC                  INTEGER,
    CONSTRAINT PK_PLANILHA_DADOS PRIMARY KEY (ID_PLANILHA_PLAN, ID_COLUNA_PLC, ID_FK_PLD, ID_PK_PLD)
);

/* Banks and bank accounts */

CREATE TABLE BANCOS (
    ST_BANCO_CB                    CHAR(3) NOT NULL,
    ST_NOMEBANCO_BAN               VARCHAR(100),
    CONSTRAINT PK_BANCOS PRIMARY KEY (ST_BANCO_CB)
);

CREATE TABLE CONTA_BANCO (
    ID_CONTA_CB                    INTEGER NOT NULL,
    ID_EMPRESA_EMP                 INTEGER,
    ST_BANCO_CB                    CHAR(3),
    ST_AGENCIABANCO_CB             VARCHAR(45),
    ST_CONTA_CB                    VARCHAR(25),
    ST_DESCRICAO_CB                VARCHAR(100),
    ST_CODIGOACENTE_CB             VARCHAR(25),
    ST_CARTEIRA_CB                 VARCHAR(10),
    ST_ESPECIEDOC_CB               VARCHAR(5),
    ST_USODOBANCO_CB               VARCHAR(5),
    ST_LOCALPAGAMENTO_CB           VARCHAR(100),
    ST_CAMPOEXTRA_CB               VARCHAR(50),
    NM_CNAB_CB                     INTEGER,
    NM_REMESSACARTEIRA_CB          INTEGER,
    NM_TIPOPROTESTO_CB             INTEGER,
    NM_DIAPROTESTO_CB              INTEGER,
    NM_EMISSAO_CB                  INTEGER,
    NM_DISTRIBUICAO_CB             INTEGER,
    DT_ALTERACAO_SINCRO            DATE,
    FL_DESATIVAR_CB                SMALLINT DEFAULT 0,
    FL_FECHADA_CB                  SMALLINT DEFAULT 0,
    ST_MD5_CB                      VARCHAR(32),
    FL_GERARONLINE_CB              SMALLINT DEFAULT 0,
    ST_NOSSONUMERO_CB              VARCHAR(60),
    ST_CODEMPRESA_CB               VARCHAR(50),
    FL_VISA_CB                     SMALLINT,
    ST_CODVISA_CB                  VARCHAR(50),
    FL_PARCELASVISA_CB             SMALLINT,
    VL_SALDOINICIAL_CB             NUMERIC(18,4),
    DT_SALDOINICIAL_CB             DATE,
    DT_SALDOFINAL_CB               DATE,
    FL_USARFAIXANN_CB              SMALLINT DEFAULT 0,
    ST_PROXIMONN_CB                VARCHAR(60),
    ID_TIPOCONTABANCO_CB           INTEGER,
    CONSTRAINT PK_CONTA_BANCO PRIMARY KEY (ID_CONTA_CB)
);

CREATE TABLE RECEBIMENTO_FAIXAS (
    ID_FAIXA_FX                    INTEGER NOT NULL,
    ID_CONTA_CB                    INTEGER,
    ST_INICIOFAIXA_FX              VARCHAR(60),
    ST_FIMFAIXA_FX                 VARCHAR(60),
    CONSTRAINT PK_RECEBIMENTO_FAIXAS PRIMARY KEY (ID_FAIXA_FX)
);

CREATE TABLE REMESSA (
    ID_REMESSA_REM                 INTEGER NOT NULL,
    DT_REMESSA_REM                 DATE,
    NM_SEQUENCIAL_REM              INTEGER,
    CONSTRAINT PK_REMESSA PRIMARY KEY (ID_REMESSA_REM)
);

/* Products and charges */

CREATE TABLE PRODUTOS (
    ID_PRODUTO_PRD                 INTEGER NOT NULL,
    ST_SINCRO_PRD                  VARCHAR(50),
    FL_SERVICO_PRD                 INTEGER,
    ST_DESCRICAO_PRD               VARCHAR(1000),
    VL_UNITARIO_PRD                NUMERIC(18,4),
    ST_UNIDADE_PRD                 VARCHAR(10),
    VL_ALIQICMS_PRD                DOUBLE PRECISION,
    VL_ALIQIPI_PRD                 DOUBLE PRECISION,
    VL_BASEICMS_PRD                DOUBLE PRECISION,
    ST_CLFISCAL_PRD                VARCHAR(10),
    ST_SISTTRIB_PRD                VARCHAR(10),
    FL_INSIDEICMS_PRD              INTEGER,
    FL_DESATIVADO_PRD              INTEGER DEFAULT 0,
    ST_CONTAS_CONT                 VARCHAR(15),
    ID_PLANOCONTA_PLC              INTEGER,
    CONSTRAINT PK_PRODUTOS PRIMARY KEY (ID_PRODUTO_PRD)
);

CREATE TABLE PRODUTO_CC (
    ID_PRODUTO_PROC                INTEGER NOT NULL,
    ID_PRODUTO_PRD                 INTEGER,
    ID_CENTRO_CUSTO_CC             INTEGER,
    NM_PARTICIPACAO_MOVC           NUMERIC(18,10),
    CONSTRAINT PK_PRODUTO_CC PRIMARY KEY (ID_PRODUTO_PROC)
);

CREATE TABLE RECEBIMENTO (
    ID_RECEBIMENTO_RECB            INTEGER NOT NULL,
    ID_SACADO_SAC                  INTEGER,
    ID_EMPRESA_EMP                 INTEGER,
    ID_CONTA_CB                    SMALLINT,
    ST_BANCO_CB                    CHAR(3),
    ST_AGENCIABANCO_CB             VARCHAR(45),
    ST_CONTA_CB                    VARCHAR(25),
    ID_FORMAPAGAMENTO_RECB         INTEGER,
    ID_ONLINE_RECB                 INTEGER,
    FL_ONLINE_RECB                 SMALLINT DEFAULT 0,
    FL_IMPORTACAO_RECB             SMALLINT DEFAULT 0,
    FL_STATUS_RECB                 SMALLINT DEFAULT 0,
    FL_REMESSASTATUS_RECB          INTEGER DEFAULT 0,
    NM_REMESSA_RECB                INTEGER DEFAULT 0,
    TX_REMESSAMSG_RECB             VARCHAR(2000),
    FL_NOSSONUMEROFIXO_RECB        INTEGER DEFAULT 0,
    FL_COMPOSICAO_RECB             INTEGER,
    ST_NOSSONUMERO_RECB            VARCHAR(60),
    ST_DOCUMENTOEX_RECB            VARCHAR(60),
    ST_COMPLEMENTO_RECB            VARCHAR(200),
    ST_INSTRUCOES_RECB             VARCHAR(500),
    VL_EMITIDO_RECB                NUMERIC(18,4),
    VL_TOTAL_RECB                  NUMERIC(18,4),
    VL_TXJUROS_RECB                NUMERIC(18,4),
    VL_TXMULTA_RECB                NUMERIC(18,4),
    DT_VENCIMENTO_RECB             DATE,
    DT_GERACAO_RECB                DATE,
    DT_IMPRESSAO_RECB              DATE,
    DT_CANCELAMENTO_RECB           DATE,
    DT_LIQUIDACAO_RECB             TIMESTAMP,
    DT_RECEBIMENTO_RECB            DATE,
    DT_ALTERACAO_SINCRO            DATE,
    NM_IMPRESSOES_RECB             INTEGER DEFAULT 0,
    -- what the bank reported paid for a charge already closed here (paid twice)
    VL_PAGOBANCO_RECB              NUMERIC(18,4),
    DT_PAGOBANCO_RECB              DATE,
    -- what that payment is now: 1 paid twice, 2 reversed by the bank, 3 the bank's
    -- settlement reversed here, 4 paid while settled here (to be checked)
    FL_PAGOBANCO_RECB              SMALLINT,
    -- the standing at the bank that payment replaced, given back when it is undone
    FL_REMESSAANTERIOR_RECB        SMALLINT,
    -- the due date the bank holds while a new one waits for it or for its answer
    DT_VENCIMENTOBANCO_RECB        DATE,
    -- what the remittance that registered the slip sent: the interest of one day
    -- late and the fine, as the bank's file carries them (NULL: not known)
    VL_JUROSBANCO_RECB             NUMERIC(18,4),
    VL_MULTABANCO_RECB             NUMERIC(18,4),
    CONSTRAINT PK_RECEBIMENTO PRIMARY KEY (ID_RECEBIMENTO_RECB)
);

CREATE TABLE COMPO_RECEBIMENTO (
    ID_COMPOSICAO_COMP             INTEGER NOT NULL,
    ID_BOLETO_COMP                 INTEGER,
    ID_SACADO_COMP                 INTEGER,
    ID_PRODUTO_PRD                 INTEGER,
    ID_MENSALIDADE_COMP            INTEGER,
    ST_MESANO_COMP                 DATE,
    ST_VALOR_COMP                  NUMERIC(18,4),
    ST_COMPLEMENTO_COMP            VARCHAR(200),
    ST_BANCO_CB                    CHAR(3),
    ST_AGENCIABANCO_CB             VARCHAR(45),
    ST_CONTA_CB                    VARCHAR(25),
    ID_CONTA_CB                    SMALLINT,
    ID_EMPRESA_COMP                INTEGER,
    FL_ESPECIAL_COMP               SMALLINT DEFAULT 0,
    ID_PGMTINDEVIDO_COMP           INTEGER,
    ST_SINCRO_COMP                 VARCHAR(45),
    -- names the charge screens and the web sync carry along with a line
    ST_DESCRICAO_COMP              VARCHAR(1000),
    VL_VALOR_COMP                  NUMERIC(18,4),
    FL_DELETE_COMP                 SMALLINT,
    FL_ONLINE_COMP                 SMALLINT,
    ID_BOLETOPMM_COMP              INTEGER,
    CONSTRAINT PK_COMPO_RECEBIMENTO PRIMARY KEY (ID_COMPOSICAO_COMP)
);

CREATE TABLE MENSALIDADE (
    ID_MENSALIDADE_MENS            INTEGER NOT NULL,
    ID_CLIENTE_MENS                INTEGER,
    ID_EMPRESA_MENS                INTEGER,
    ST_DESCRICAO_MENS              VARCHAR(1000),
    ST_VALOR_MENS                  NUMERIC(18,4),
    ST_QNTD_MENS                   NUMERIC(18,4),
    ST_BANCO_CB                    CHAR(3),
    ST_AGENCIABANCO_CB             VARCHAR(45),
    ST_CONTA_CB                    VARCHAR(25),
    DT_ATUALIZACAO_MENS            DATE,
    ID_PRODUTO_PRD                 INTEGER,
    ID_CONTA_CB                    INTEGER,
    FL_ONLINE_MENS                 SMALLINT DEFAULT 0,
    DT_INICIO_MENS                 DATE,
    DT_FIM_MENS                    DATE,
    FL_PERIODICIDADE_MENS          SMALLINT DEFAULT 0,
    FL_JAN_MENS                    SMALLINT DEFAULT 0,
    FL_FEV_MENS                    SMALLINT DEFAULT 0,
    FL_MAR_MENS                    SMALLINT DEFAULT 0,
    FL_ABR_MENS                    SMALLINT DEFAULT 0,
    FL_MAI_MENS                    SMALLINT DEFAULT 0,
    FL_JUN_MENS                    SMALLINT DEFAULT 0,
    FL_JUL_MENS                    SMALLINT DEFAULT 0,
    FL_AGO_MENS                    SMALLINT DEFAULT 0,
    FL_SET_MENS                    SMALLINT DEFAULT 0,
    FL_OUT_MENS                    SMALLINT DEFAULT 0,
    FL_NOV_MENS                    SMALLINT DEFAULT 0,
    FL_DEZ_MENS                    SMALLINT DEFAULT 0,
    ST_COMPLEMENTO_MENS            VARCHAR(200),
    CONSTRAINT PK_MENSALIDADE PRIMARY KEY (ID_MENSALIDADE_MENS)
);

CREATE TABLE ACORDO (
    ID_ACORDO_ACO                  INTEGER NOT NULL,
    ID_EMPRESA_EMP                 INTEGER,
    ID_SACADO_SAC                  INTEGER,
    DT_ACORDO_ACO                  DATE,
    DT_DESFEITO_ACO                DATE,
    NM_PARCELA_ACO                 INTEGER,
    TX_ITENS_ACO                   BLOB SUB_TYPE TEXT,
    ST_DESCRICAO_ACO               VARCHAR(200),
    CONSTRAINT PK_ACORDO PRIMARY KEY (ID_ACORDO_ACO)
);

CREATE TABLE ACORDO_ITEM (
    ID_ACORDO_ACO                  INTEGER NOT NULL,
    ID_RECEBIMENTO_RECB            INTEGER NOT NULL,
    FL_TIPO_ACOI                   SMALLINT
);

/* Late-payment correction */

CREATE TABLE INDICEATUALIZACAOMONETARIA (
    ID_INDICE_IAM                  INTEGER NOT NULL,
    ST_NOME_IAM                    VARCHAR(50),
    CONSTRAINT PK_INDICEATUALIZACAOMONETARIA PRIMARY KEY (ID_INDICE_IAM)
);

CREATE TABLE ATUALIZACAO_MONETARIA (
    ID_INDICE_IAM                  INTEGER,
    NM_ANO_ATM                     INTEGER,
    NM_MES_ATM                     INTEGER,
    -- index values carry four decimals (1,0234): two would round the correction
    -- away; more would only overflow index x amount in the correction query
    NM_INDICE_ATM                  NUMERIC(18,4)
);

/* Text models */

CREATE TABLE MODELOS (
    ID_MODELO_MOD                  INTEGER NOT NULL,
    ST_NOME_MOD                    VARCHAR(100),
    ST_TITULO_MOD                  VARCHAR(200),
    ST_SUBTITULO_MOD               VARCHAR(200),
    ST_TEXTO_MOD                   BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_MODELOS PRIMARY KEY (ID_MODELO_MOD)
);

CREATE TABLE MODELOS_PADRAO (
    ID_MODELO_MOD                  INTEGER NOT NULL,
    ST_NOME_MOD                    VARCHAR(100),
    ST_TITULO_MOD                  VARCHAR(200),
    ST_SUBTITULO_MOD               VARCHAR(200),
    ST_TEXTO_MOD                   BLOB SUB_TYPE TEXT,
    ST_APLICACAO_MOP               VARCHAR(100),
    CONSTRAINT PK_MODELOS_PADRAO PRIMARY KEY (ID_MODELO_MOD)
);

CREATE TABLE MODELOS_APLICACAO (
    ST_APLICACAO_MOA               VARCHAR(100) NOT NULL,
    ID_MODELO_MOD                  INTEGER,
    CONSTRAINT PK_MODELOS_APLICACAO PRIMARY KEY (ST_APLICACAO_MOA)
);

CREATE TABLE RESUMO_PC (
    ID_RESUMO_PC                   INTEGER NOT NULL,
    ST_NOME_RESUMO_PC              VARCHAR(30),
    ST_TEXTO_PC                    BLOB SUB_TYPE TEXT,
    FL_TIPO_PC                     SMALLINT DEFAULT 0,
    CONSTRAINT PK_RESUMO_PC PRIMARY KEY (ID_RESUMO_PC)
);

/* Treasury */

CREATE TABLE CENTRO_CUSTO (
    ID_CENTRO_CUSTO_CC             INTEGER NOT NULL,
    ST_NOME_CC                     VARCHAR(20),
    ST_DESCRICAO_CC                VARCHAR(100),
    FL_TIPO_CC                     SMALLINT,
    ST_ORDENACAO_CC                VARCHAR(20),
    FL_PADRAO_CC                   SMALLINT,
    CONSTRAINT PK_CENTRO_CUSTO PRIMARY KEY (ID_CENTRO_CUSTO_CC)
);

CREATE TABLE PLANOCONTAS (
    ID_PLANOCONTA_PLC              INTEGER NOT NULL,
    ST_NOME_PLC                    VARCHAR(50),
    CONSTRAINT PK_PLANOCONTAS PRIMARY KEY (ID_PLANOCONTA_PLC)
);

CREATE TABLE CONTAS (
    ID_PLANOCONTA_PLC              INTEGER NOT NULL,
    ST_CONTAS_CONT                 VARCHAR(15) NOT NULL,
    ST_DESCRICAO_CONT              VARCHAR(150),
    FL_NATUREZA_CONT               SMALLINT,
    ST_ORDENACAO_CONT              VARCHAR(15),
    CONSTRAINT PK_CONTAS PRIMARY KEY (ST_CONTAS_CONT, ID_PLANOCONTA_PLC)
);

CREATE TABLE FAVORECIDO (
    ID_FAVORECIDO_FAV              INTEGER NOT NULL,
    ST_NOME_FAV                    VARCHAR(100),
    ST_FANTASIA_FAV                VARCHAR(100),
    ST_CNPJ_FAV                    VARCHAR(18),
    ST_IE_FAV                      VARCHAR(18),
    ST_RG_FAV                      VARCHAR(18),
    ST_ORGAO_FAV                   VARCHAR(18),
    ST_INSS_FAV                    VARCHAR(18),
    ST_ENDERECO_FAV                VARCHAR(100),
    ST_NUMERO_FAV                  VARCHAR(10),
    ST_BAIRRO_FAV                  VARCHAR(100),
    ST_CIDADE_FAV                  VARCHAR(60),
    ST_ESTADO_FAV                  VARCHAR(2),
    ST_CEP_FAV                     VARCHAR(20),
    ST_TELEFONE_FAV                VARCHAR(30),
    ST_FAX_FAV                     VARCHAR(30),
    ST_EMAIL_FAV                   VARCHAR(100),
    ST_RPA_FAV                     VARCHAR(50),
    CONSTRAINT PK_FAVORECIDO PRIMARY KEY (ID_FAVORECIDO_FAV)
);

CREATE TABLE IMPOSTO (
    ID_COD_IMP                     INTEGER NOT NULL,
    ST_CODRETECAO_IMP              VARCHAR(15),
    ST_NOME_IMP                    VARCHAR(30),
    ST_CONTAS_CONT                 VARCHAR(15),
    ID_PLANOCONTA_PLC              INTEGER,
    ID_FAVORECIDO_FAV              INTEGER,
    NM_ALIQUOTA_IMP                NUMERIC(18,4),
    ID_IMPOSTO_IMP                 INTEGER,
    CONSTRAINT PK_IMPOSTO PRIMARY KEY (ID_COD_IMP)
);

CREATE TABLE TIPO_FORMA_PAGAMENTO (
    ID_FORMA_PAG                   INTEGER NOT NULL,
    ST_FORMA_PAG                   VARCHAR(50),
    CONSTRAINT PK_TIPO_FORMA_PAGAMENTO PRIMARY KEY (ID_FORMA_PAG)
);

CREATE TABLE CONTABANCO_MOV (
    ID_CONTABANCO_MOV              INTEGER NOT NULL,
    ID_FAVORECIDO_FAV              INTEGER,
    DT_LANCAMENTO_MOV              DATE,
    DT_VENCIMENTO_MOV              DATE,
    DT_LIQUIDACAO_MOV              DATE,
    ID_CONTA_CB                    INTEGER,
    VL_VALOR_MOV                   NUMERIC(18,4),
    FL_STATUS_MOV                  SMALLINT DEFAULT 0,
    ST_DOCUMENTO_MOV               VARCHAR(100),
    ID_RET_COD_IMP                 INTEGER,
    VL_RET_VALORRETIDO_MOV         NUMERIC(18,4),
    VL_RET_SUBEMPREITADA_MOV       NUMERIC(18,4),
    VL_RET_MATERIAL_MOV            NUMERIC(18,4),
    VL_RET_MAODEOBRA_MOV           NUMERIC(18,4),
    VL_RET_TOTALNF_MOV             NUMERIC(18,4),
    FL_PERIODICIDADE_MOV           INTEGER,
    ST_HISTORICO_MOV               VARCHAR(200),
    FL_VIRTUAL_MOV                 SMALLINT,
    ST_MD5PARCELA_MOV              VARCHAR(32),
    ST_RET_ORIGEMMD5PARCELA_MOV    VARCHAR(32),
    VL_ORIGINAL_MOV                NUMERIC(18,4),
    ID_ORIGEMVIRTUAL_MOV           INTEGER,
    DT_PERIODICIDADEINICIO_MOV     DATE,
    DT_PERIODICIDADEFIM_MOV        DATE,
    DT_VENCIMENTOORIGINAL_MOV      DATE,
    ID_CENTROCUSTO_MOV             INTEGER,
    ID_DESCRICAO_MOV               INTEGER,
    CONSTRAINT PK_CONTABANCO_MOV PRIMARY KEY (ID_CONTABANCO_MOV)
);

CREATE TABLE CONTABANCO_MOV_CC (
    ID_CONTABANCO_MOV              INTEGER NOT NULL,
    ID_CENTROCUSTO_CC              INTEGER NOT NULL,
    NM_PARTICIPACAO_MOVC           NUMERIC(18,10)
);

CREATE TABLE CONTABANCO_MOV_APROPRIACAO (
    ID_CONTABANCO_MOVA             INTEGER NOT NULL,
    ID_CONTABANCO_MOV              INTEGER,
    NM_PARTICIPACAO_MOVA           NUMERIC(18,10),
    ST_CONTAS_CONT                 VARCHAR(15),
    ID_PLANOCONTA_PLC              INTEGER,
    ST_COMPLEMENTO_MOV             VARCHAR(200),
    CONSTRAINT PK_CONTABANCO_MOV_APROPRIACAO PRIMARY KEY (ID_CONTABANCO_MOVA)
);

CREATE TABLE TRANSFERENCIA (
    ID_TRANSFERENCIA_TRANS         INTEGER NOT NULL,
    VL_VALOR_TRANS                 NUMERIC(18,4),
    ID_CONTABANCOORIGEM_CB         INTEGER,
    ID_CONTABANCODESTINO_CB        INTEGER,
    DT_DATA_TRANS                  DATE,
    ST_OBSERVACAO_TRANS            VARCHAR(100),
    FL_TRANSFERENCIA_TRANS         SMALLINT,
    CONSTRAINT PK_TRANSFERENCIA PRIMARY KEY (ID_TRANSFERENCIA_TRANS)
);

/* Invoices, export layouts, report settings */

CREATE TABLE NOTA (
    ST_NUMERO_NOT                  VARCHAR(20),
    ID_CLIENTE_NOT                 INTEGER,
    ID_TRANSPORTADORA_NOT          INTEGER,
    DT_EMISSAO_NOT                 DATE,
    FL_STATUS_NOT                  SMALLINT,
    VL_VALOR_NOT                   NUMERIC(18,4)
);

CREATE TABLE LAYOUT_EXPORTACAO (
    ID_LAYOUTEXPORTACAO_LAE        INTEGER NOT NULL,
    CONSTRAINT PK_LAYOUT_EXPORTACAO PRIMARY KEY (ID_LAYOUTEXPORTACAO_LAE)
);

CREATE TABLE RELATORIO_CONF (
    ID_RELATORIOCONF_REL           INTEGER NOT NULL,
    CONSTRAINT PK_RELATORIO_CONF PRIMARY KEY (ID_RELATORIOCONF_REL)
);

COMMIT;
