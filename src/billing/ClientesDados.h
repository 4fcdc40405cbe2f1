#pragma once

// What the customer windows do with the database and with files, apart from the
// windows: the register's page, the checks of texts before they are written, the
// import of customers from delimited text or by a layout file, and the export of
// customers to delimited text.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QSet>
#include <array>
#include <functional>

class TDadosSeguranca;

namespace ClientesDados {

// A text the database can hold as it is: every character has a byte in
// Windows-1252 (the database's character set) and it fits the column. Empty when
// it does; else the message naming the field.
QString verificarTexto(const QString &campo, const QString &texto, int largura);

// A date column's text as the data layer gives it ("dd/MM/yyyy", or ISO).
QDate lerData(const QString &texto);
// "DD/MM/YY" of a date column text ("" for none).
QString dataCurta(const QString &texto);
// Whether a deactivation date (a date column's text) makes the customer inactive
// on that day: set and before it.
bool inativoEm(const QString &desativacao, const QDate &dia);

// The page size of the customer windows' limit box: a text that is no number or is
// 0 gives 1000; above 10000 it is 10000 and excedeu is set.
int tamanhoPagina(const QString &texto, bool *excedeu = nullptr);
inline const QString AvisoTamanho = QStringLiteral("Não é aconselhável que mostre mais de 10.000 clientes por vez.");

// The customer register's page --------------------------------------------------

struct FiltroSacados
{
    int ordem = 1; // 1 id, 2 identifier, 3 name, 4 group code, 5 due day
    bool decrescente = false;
    int pagina = 0;
    int tamanho = 1000;
    bool inativos = false;
    // 0 every group, 1 "Desagrupados", 2 the group of codigoGrupo (and below it)
    int grupo = 0;
    QString codigoGrupo;
    int campo = 2; // 0 id, 1 identifier, 2 name, 3 due day, 4 CPF/CNPJ
    QString busca;
};

struct LinhaSacado
{
    QString id, identificador, nome, grupo, diaVencimento;
    bool comMensalidade = false;
    bool inativo = false;
    QString desativacao; // DD/MM/YY, only for an inactive customer
    QDate desativacaoLida; // the stored deactivation date as read (invalid: none)
};

// The statement of one page (id empty) or of one customer.
QString sqlPaginaSacados(const FiltroSacados &filtro, const QDate &hoje, const QString &id = QString());
// The customers with recurring charges: still running ones for a page, any for one customer.
QString sqlComMensalidade(const QDate &hoje, const QString &id = QString());
QList<LinhaSacado> listarSacados(const FiltroSacados &filtro);
// One customer as the register shows it; false when there is none of that id.
bool lerLinhaSacado(const QString &id, LinhaSacado &linha);

// Groups: "id=code" lines and the names, in tree order.
struct Grupos
{
    QStringList linhas;
    QStringList nomes;
};
Grupos carregarGrupos();

// Import from text ---------------------------------------------------------------

// The fifteen target columns of a preview row: 0 name ... 14 number.
enum ColunaImportacao {
    ImpNome, ImpCpf, ImpInscricao, ImpEndereco, ImpBairro, ImpCep, ImpCidade, ImpObservacao, ImpEstado,
    ImpTelefone, ImpIdentificador, ImpVencimento, ImpEmail, ImpFantasia, ImpNumero, ImpColunas
};
// One row of the preview. The columns are kept packed as UTF-8, one after the
// other: a file of a million customers must fit in memory.
class LinhaImportacao
{
public:
    LinhaImportacao() = default;
    explicit LinhaImportacao(const std::array<QString, ImpColunas> &colunas);

    QString coluna(int c) const;
    void definirColuna(int c, const QString &valor);

    qint8 estado = 0; // 0 not processed, 1 imported, 2 identifier already registered, 3 refused
    bool marcada = false;
    QString recusa; // why a row was refused

private:
    QByteArray m_colunas; // the fifteen columns, each closed by a unit separator
};

// The text of an import file: UTF-8 when its bytes are UTF-8 with something
// beyond ASCII (a byte-order mark dropped), else Windows-1252.
QString lerArquivoImportacao(const QString &arquivo);

// The target column of each field of a header line (-1 for a field left unused).
QList<int> mapearCabecalho(const QString &cabecalho, const QString &delimitadorCampo);
// The header method over the whole text of a file.
QList<LinhaImportacao> carregarCSV(const QString &texto, const QString &delimitadorCampo,
                                   const QString &delimitadorTexto);
// The header method over a file read line by line (any size). progresso, when
// given, is called now and then with the bytes read and the file's size. Raises
// FileError when the file cannot be read.
QList<LinhaImportacao> carregarArquivoCSV(const QString &arquivo, const QString &delimitadorCampo,
                                          const QString &delimitadorTexto,
                                          const std::function<void(qint64, qint64)> &progresso = {});
// The layout method: the layout file's text (first line the expression, then one
// target column per sub-match) over the data text. erro holds the message to show
// when the layout cannot be used.
QList<LinhaImportacao> carregarLayout(const QString &layout, const QString &dados, QString &erro);
inline const QString SemExpressao = QStringLiteral(
    "O arquivo de Layout não tem uma Expressão Regular.\nEscolha um arquivo de layout com uma expressão regular válida.");
inline const QString FalhaLayout =
    QStringLiteral("Não foi possível processar arquivo de Importação.\nFalha de arquivo de Layout.");

struct ContagemImportacao
{
    int jaCadastrados = 0, novos = 0, semIdentificador = 0, semNome = 0, falhas = 0;
};
// Writes the checked rows of one import: the identifiers already registered are
// read once, so each row costs one insert however many customers there are.
class ImportadorClientes
{
public:
    ImportadorClientes();
    // One checked row with a name: state 2 when its identifier is taken, else the
    // insert (state 1, unchecked). A row the database cannot hold as it is gets
    // state 3 and its reason, and nothing is written. Answers false for a failed row.
    bool importar(LinhaImportacao &linha, ContagemImportacao &contagem);

private:
    QSet<QString> m_identificadores;
};
// The closing message of a processing of that many rows.
QString resumoImportacao(int linhas, const ContagemImportacao &contagem);

// Export to delimited text --------------------------------------------------------

struct OpcoesExportacao
{
    QList<int> campos;     // positions in the customer column catalogue
    int ordem = 0;         // position of the order column in the catalogue
    bool apenasAtivos = true;
    QString delimitadorCampo = QStringLiteral("|");
    QString delimitadorTexto;
};
// The header and one line per customer of the ids (in their order).
QStringList linhasExportacao(const QStringList &ids, const OpcoesExportacao &opcoes);
// Writes the lines in Windows-1252, each closed by CR LF; false when the file
// cannot be written.
bool gravarLinhas(const QString &arquivo, const QStringList &linhas);

} // namespace ClientesDados
