/*
 * Runs the sheet designer and the data-entry grids on top of TPlanilha. Almost every operation
 * asks its Gp method for a parameter set built for the stored user, fills it in a callback and
 * runs it through executar, which shows any missing field or returned error and answers false.
 * Listings leave their rows on this object's cursor, so each loader walks them with Eof/Next right
 * after the call and before any other query on this object. The cell grids keep loaded texts with
 * a leading space, and the writers trim them before storing. Saving cells deletes the record's
 * stored rows and then inserts the grid's, inside one transaction that is committed only when both
 * steps succeed.
 */
#include "PlanilhaDesignClass.h"

#include "BoundControl.h"
#include "Dialogs.h"
#include "KxUteis.h"
#include "KxVclDataTypes.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "TransacaoDados.h"

#include <QMap>

namespace {

const QString Virgula = QStringLiteral(",");
const QString Sacado = QStringLiteral("sacado");
// Shown for an Alfanumérico column whose stored parameter is empty; carregarCamposAdicionais shows
// a default equal to it as an empty cell.
const QString PadraoVazio = QStringLiteral("Padrão: Vazio");
// Seven characters long; textoDaCelula cuts exactly that many off the trimmed value before
// trimming the rest.
const QString Prefixo = QStringLiteral("Padrão:");
const QString MsgMesmoNome =
    QStringLiteral("Impossível continuar. Não é permitido cadastrar dois campos com o mesmo nome.");
const QString MsgSemItens = QStringLiteral(
    "Impossível continuar. Nenhum item cadastrado em um ou mais campos do tipo \"Seleção\".");

// Normalises a type word for comparison: it is trimmed and passed through
// KxUteis::LowerCaseAccents, and the result is compared against lower-case words such as
// "seleção".
QString palavra(const QString &tipo)
{
    return KxUteis::LowerCaseAccents(tipo.trimmed());
}

// The type word and the parameter of a column definition.
struct Definicao
{
    QString tipo;
    QString parametro;
    // True when SplitFields gave more than one item, so a parameter that is present but empty is
    // told apart from no parameter at all.
    bool temParametro = false;
};

// Only the first two items are read; with one item, parametro is empty and temParametro is false.
// The type is trimmed, the parameter is not.
Definicao separar(const QString &definicao)
{
    const QStringList itens = KxUteis::SplitFields(definicao, Virgula);
    return {itens.value(0).trimmed(), itens.value(1), itens.size() > 1};
}

// Checks each row against every later row, comparing trimmed names exactly, so case matters; n
// rows cost n(n-1)/2 comparisons.
bool nomesRepetidos(const TGradeDados &grade)
{
    for (int i = 0; i < grade.linhas(); ++i)
        for (int j = i + 1; j < grade.linhas(); ++j)
            if (grade.valor(i, TPlanilhaDesign::colNomecampo).trimmed()
                == grade.valor(j, TPlanilhaDesign::colNomecampo).trimmed())
                return true;
    return false;
}

QString semTipo(const QString &nome)
{
    return QStringLiteral("Impossível continuar. No campo ") + nome + QStringLiteral(" não foi selecionado nenhum tipo.");
}

// The column definition the designer stores for a row.
QString definicaoDaLinha(const TGradeDados &grade, int linha)
{
    // For example, type "Data" with empty options stays "Data"; when there are options, the
    // escaped and trimmed options follow a single comma, the shape separar splits back.
    QString definicao = grade.valor(linha, TPlanilhaDesign::colTipo).trimmed();
    const QString opcoes = grade.valor(linha, TPlanilhaDesign::colOpcoes);
    if (!opcoes.isEmpty())
        definicao += Virgula + KxUteis::EscapeTokens(opcoes).trimmed();
    return definicao;
}

// A typed value's text as a cell shows it: "Padrão: x" becomes x, "Padrão: Vazio" nothing.
QString textoDaCelula(const QString &valor)
{
    const QString t = valor.trimmed();
    if (!t.startsWith(Prefixo))
        return valor;
    // For example, "Padrão:  12 " trims to "Padrão:  12", loses its seven prefix characters and
    // gives "12"; a value without the prefix comes back untrimmed.
    const QString resto = t.mid(Prefixo.size()).trimmed();
    return resto == QLatin1String("Vazio") ? QString() : resto;
}

// One cell to insert: sheet, column, record, row number and value.
struct CelulaNova
{
    int planilha;
    QString coluna;
    QString registro;
    int linha;
    QString valor;
};

// Fills entry n of each PLANILHA_DADOS list in the parameter set; both callers number their
// entries from 1.
void definirCelula(TKxParams &p, int n, const CelulaNova &c)
{
    p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_PLANILHA_PLAN"), n, QString::number(c.planilha));
    p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_COLUNA_PLC"), n, c.coluna);
    p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_FK_PLD"), n, c.registro);
    p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_PK_PLD"), n, QString::number(c.linha));
    p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ST_VALOR_PLD"), n, c.valor);
}

// The defaults make a hidden column with no caption and zero width; only the visible columns are
// given a caption and a width.
TGradeDados::Coluna coluna(const QString &nome, const QString &caption = QString(), int largura = 0,
                           bool visivel = false)
{
    TGradeDados::Coluna c;
    c.nome = nome;
    c.caption = caption;
    c.largura = largura;
    c.visivel = visivel;
    return c;
}

} // namespace

// A null user falls back to usuarioGlobal; every parameter set this object asks for is built for
// m_usuario.
TPlanilhaDesign::TPlanilhaDesign(ConexaoDados *conexao, TDadosSeguranca *usuario)
    : TPlanilha(conexao), m_usuario(usuario ? usuario : usuarioGlobal)
{
}

template <typename Gp, typename Op, typename Preencher>
bool TPlanilhaDesign::executar(Gp gp, Op op, Preencher preencher, QStringList *resposta)
{
    // The Gp method of the same operation builds the parameter set that op later reads.
    TKxParams params = (this->*gp)(m_usuario);
    try {
        // The fill step may throw KxError to refuse the input; the message becomes a warning and
        // the operation never runs.
        preencher(params);
    } catch (const KxError &e) {
        Dialogs::warning(e.message());
        return false;
    }
    // Required parameters left empty stop here, with the text listing the missing fields as the
    // warning.
    const QString faltando = params.MissingFieldsText();
    if (!faltando.isEmpty()) {
        Dialogs::warning(faltando);
        return false;
    }
    ClearFilter();
    const QStringList resultado = (this->*op)(params);
    // The raw answer goes to the caller even when it carries an error, so id_retorno and other
    // keys can be read.
    if (resposta)
        *resposta = resultado;
    // Success is an empty or blank msg_erro; anything else is shown as a warning and answers
    // false.
    const QString msg = msgErro(resultado);
    if (!msg.trimmed().isEmpty()) {
        Dialogs::warning(msg);
        return false;
    }
    return true;
}

// Designer ------------------------------------------------------------------------

TGradeDados *TPlanilhaDesign::novaGradeDesign(QObject *parent)
{
    auto *grade = new TGradeDados(parent);
    // Column order matters: colTipo and the other col constants index positions in this list. Only
    // name, type and options are visible; the rest carry the ids, the loaded type, the item text
    // and the in-use flag.
    QList<TGradeDados::Coluna> colunas{coluna(QStringLiteral("colIdColuna")), coluna(QStringLiteral("colIdPlanilha")),
                                       coluna(QStringLiteral("colNomecampo"), QStringLiteral("Nome do campo"), 220, true),
                                       coluna(QStringLiteral("colTipo"), QStringLiteral("Tipo"), 130, true),
                                       coluna(QStringLiteral("colOpcoes"), QStringLiteral("Opções"), 120, true),
                                       coluna(QStringLiteral("colTipoOld")), coluna(QStringLiteral("colItens")),
                                       coluna(QStringLiteral("colCampoUsado"))};
    // The type changes only by double-click.
    colunas[colTipo].editavel = false;
    grade->definirColunas(colunas);
    return grade;
}

// Cycles Sim_ou_Não, Data, Seleção, Alfanumérico, Inteiro, Moeda and back again; Moeda, an empty
// cell or any unknown word gives Sim_ou_Não. For example, "data " normalises to "data" and gives
// "Seleção".
QString TPlanilhaDesign::proximoTipo(const QString &tipo)
{
    const QString p = palavra(tipo);
    if (p == QStringLiteral("sim_ou_não"))
        return QStringLiteral("Data");
    if (p == QLatin1String("data"))
        return QStringLiteral("Seleção");
    if (p == QStringLiteral("seleção"))
        return QStringLiteral("Alfanumérico");
    if (p == QStringLiteral("alfanumérico"))
        return QStringLiteral("Inteiro");
    if (p == QLatin1String("inteiro"))
        return QStringLiteral("Moeda");
    return QStringLiteral("Sim_ou_Não");
}

// Runs one count query per row through contarUsoCampo. A row whose column has any stored value
// gets colCampoUsado "1", which alternarTipo and iniciarEdicaoDesign then check.
void TPlanilhaDesign::marcarUso(TGradeDados &grade, const QString &idPlanilha)
{
    for (int r = 0; r < grade.linhas(); ++r) {
        QString contagem;
        contarUsoCampo(Sacado, grade.valor(r, colIdColuna), idPlanilha, contagem);
        grade.setValor(r, colCampoUsado, KxUteis::ToInt(contagem) > 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

bool TPlanilhaDesign::carregarDesignCamposAdicionais(const QString &tabela, TGradeDados &grade, CamposDesign &campos)
{
    // The additional-fields sheet is the one named like its table, so both the name and the table
    // are the table.
    if (!executar(&TPlanilha::listarColunasPlanilhaGp, &TPlanilha::listarColunasPlanilha, [&](TKxParams &p) {
            p.SetParam(QStringLiteral("ST_NOME_PLAN"), tabela);
            p.SetParam(QStringLiteral("ST_TABELA_PLAN"), tabela);
        }))
        return false;
    // The grid is cleared only after the listing succeeded, so a failed query leaves the previous
    // rows in place.
    grade.setLinhas(0);
    for (; !Eof(); Next()) {
        const int r = grade.adicionarLinha();
        // Set on every row, so the last row read decides it; with no rows, it keeps its previous
        // value.
        campos.idPlanilha = AsString(QStringLiteral("ID_PLANILHA_PLAN"));
        grade.setValor(r, colIdColuna, AsString(QStringLiteral("ID_COLUNA_PLC")));
        grade.setValor(r, colNomecampo, AsString(QStringLiteral("ST_NOME_PLC")));
        const Definicao d = separar(AsString(QStringLiteral("ST_TIPO_PLC")));
        grade.setValor(r, colTipo, d.tipo);
        grade.setValor(r, colTipoOld, d.tipo);
        const QString parametro = KxUteis::UnescapeTokens(d.parametro);
        // Here colOpcoes gets the raw parameter only when one exists, while colItens always gets a
        // "Padrão" text; carregarDesignPlanilha fills these two columns differently.
        if (d.temParametro)
            grade.setValor(r, colOpcoes, parametro);
        grade.setValor(r, colItens, parametro.isEmpty() ? QStringLiteral("Padrão") : QStringLiteral("Padrão: ") + parametro);
    }
    marcarUso(grade, campos.idPlanilha);
    return true;
}

bool TPlanilhaDesign::carregarDesignPlanilha(const QString &tabela, const QString &nomePlanilha, TGradeDados &grade,
                                             CamposDesign &campos)
{
    // A blank name means a new sheet: no query runs, and the grid starts empty with only the name
    // and the table noted.
    const bool existente = !nomePlanilha.trimmed().isEmpty();
    if (existente && !executar(&TPlanilha::listarColunasPlanilhaGp, &TPlanilha::listarColunasPlanilha, [&](TKxParams &p) {
            p.SetParam(QStringLiteral("ST_NOME_PLAN"), nomePlanilha);
            p.SetParam(QStringLiteral("ST_TABELA_PLAN"), tabela);
        }))
        return false;
    grade.setLinhas(0);
    campos.nome = nomePlanilha;
    campos.tabela = tabela;
    if (!existente)
        return true;
    for (; !Eof(); Next()) {
        const int r = grade.adicionarLinha();
        campos.idPlanilha = AsString(QStringLiteral("ID_PLANILHA_PLAN"));
        grade.setValor(r, colIdColuna, AsString(QStringLiteral("ID_COLUNA_PLC")));
        grade.setValor(r, colNomecampo, AsString(QStringLiteral("ST_NOME_PLC")));
        const Definicao d = separar(AsString(QStringLiteral("ST_TIPO_PLC")));
        grade.setValor(r, colTipo, d.tipo);
        grade.setValor(r, colTipoOld, d.tipo);
        grade.setValor(r, colOpcoes, QStringLiteral("Padrão"));
        if (d.temParametro) {
            const QString parametro = KxUteis::UnescapeTokens(d.parametro);
            grade.setValor(r, colItens, parametro);
            grade.setValor(r, colOpcoes, parametro);
            // An Alfanumérico column stored with an empty parameter shows "Padrão: Vazio" instead
            // of a blank; other types keep the blank.
            if (parametro.isEmpty() && palavra(d.tipo) == QStringLiteral("alfanumérico"))
                grade.setValor(r, colOpcoes, PadraoVazio);
        }
    }
    marcarUso(grade, campos.idPlanilha);
    return true;
}

bool TPlanilhaDesign::validarDesignCamposAdicionais(const TGradeDados &grade)
{
    // The checks run in this order, and the first failure is the one shown. A row with neither
    // name nor type passes, since only a named row must have a type.
    if (nomesRepetidos(grade)) {
        Dialogs::warning(MsgMesmoNome);
        return false;
    }
    for (int r = 0; r < grade.linhas(); ++r) {
        const QString nome = grade.valor(r, colNomecampo).trimmed();
        const QString tipo = grade.valor(r, colTipo).trimmed();
        if (palavra(tipo) == QStringLiteral("seleção") && grade.valor(r, colOpcoes).isEmpty()) {
            Dialogs::warning(MsgSemItens);
            return false;
        }
        if (tipo.isEmpty() && !nome.isEmpty()) {
            Dialogs::warning(semTipo(nome));
            return false;
        }
    }
    return true;
}

bool TPlanilhaDesign::validarDesignPlanilha(const TGradeDados &grade, const CamposDesign &campos)
{
    // An empty grid passes here; gravarDesignPlanilha then refuses it by answering false with no
    // message.
    if (grade.linhas() == 0)
        return true;
    QString problema;
    // The checks run in this order, and the first problem found is the one shown. The sheet name
    // is compared with the table case-insensitively after trimming, so a sheet "Sacado" on table
    // "sacado" is refused.
    if (nomesRepetidos(grade))
        problema = MsgMesmoNome;
    else if (campos.nome.trimmed().isEmpty())
        problema = QStringLiteral("Impossível continuar. Preencha um nome para a planilha.");
    else if (campos.nome.trimmed().compare(campos.tabela.trimmed(), Qt::CaseInsensitive) == 0)
        problema = QStringLiteral("Impossível continuar. Nome da planilha é igual ao nome da tabela.");
    // Rows are checked only while no problem is set. The existing-name query does not depend on
    // the row, yet it reruns for every row that reaches it; campos.idPlanilha keeps the edited
    // sheet out of the clash.
    for (int r = 0; problema.isEmpty() && r < grade.linhas(); ++r) {
        const QString nome = grade.valor(r, colNomecampo).trimmed();
        const QString tipo = grade.valor(r, colTipo).trimmed();
        if (!grade.temValor(r, colTipo))
            problema = QStringLiteral("Impossível continuar. Nenhum tipo selecionado.");
        else if (palavra(tipo) == QStringLiteral("seleção") && grade.valor(r, colOpcoes).isEmpty())
            problema = MsgSemItens;
        else if (nome.isEmpty())
            problema = QStringLiteral("Impossível continuar. É necessário declarar um nome para o campo.");
        else if (tipo.isEmpty())
            problema = semTipo(nome);
        else if (existeNomePlanilha(campos.nome.trimmed(), campos.tabela.trimmed(), campos.idPlanilha.trimmed()))
            problema = QStringLiteral("Impossível continuar. Já existe uma planilha com esse nome.");
    }
    if (problema.isEmpty())
        return true;
    Dialogs::warning(problema);
    return false;
}

// The table argument is unused. An empty grid answers false without any warning.
bool TPlanilhaDesign::gravarDesignCamposAdicionais(const QString &, const TGradeDados &grade, const QString &idPlanilha)
{
    if (grade.linhas() == 0)
        return false;
    return executar(&TPlanilha::gravarColunasGp, &TPlanilha::gravarColunas, [&](TKxParams &p) {
        for (int r = 0; r < grade.linhas(); ++r) {
            // Every row is sent as entries 1 to n, blank names included. Following gravarColunas,
            // a row with a colIdColuna updates that column, and a row without one is inserted.
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ID_PLANILHA_PLAN"), r + 1, idPlanilha);
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ST_NOME_PLC"), r + 1, grade.valor(r, colNomecampo).trimmed());
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ID_COLUNA_PLC"), r + 1, grade.valor(r, colIdColuna).trimmed());
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ST_TIPO_PLC"), r + 1, definicaoDaLinha(grade, r));
        }
    });
}

bool TPlanilhaDesign::gravarDesignPlanilha(const QString &tabela, const TGradeDados &grade, QObject *nomeEdit,
                                           QString &idPlanilha)
{
    if (grade.linhas() == 0)
        return false;
    const QString amarelo = QStringLiteral("Os campos em amarelo são obrigatórios e não foram preenchidos");
    // Binds the name edit; a missing name throws KxError, which executar turns into the
    // yellow-fields warning before any insert runs.
    auto nomeETabela = [&](TKxParams &p) {
        p.BindControl(QStringLiteral("ST_NOME_PLAN"), nomeEdit);
        p.SetParam(QStringLiteral("ST_TABELA_PLAN"), tabela);
        if (!p.MissingFieldsText().isEmpty())
            throw KxError(amarelo);
    };
    if (idPlanilha.trimmed().isEmpty()) {
        // The sheet its own insert made: another of the same name may be made meanwhile.
        QStringList resposta;
        if (!executar(&TPlanilha::inserirPlanilhaGp, &TPlanilha::inserirPlanilha, nomeETabela, &resposta))
            return false;
        // Written back to the caller's idPlanilha, so a later save of the same design goes
        // straight to the rename and the column update.
        idPlanilha = Principal::valorDaLista(QStringLiteral("id_retorno"), resposta);
    }
    // Its answer is not looked at: the columns are what the user came to save.
    TKxParams renomear = renomearPlanilhaGp(m_usuario);
    renomear.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), idPlanilha);
    renomear.SetParam(QStringLiteral("ST_NOME_PLAN"), BoundControl(nomeEdit).text());
    renomearPlanilha(renomear);
    return executar(&TPlanilha::gravarColunasGp, &TPlanilha::gravarColunas, [&](TKxParams &p) {
        // n counts only the named rows, so the entries stay contiguous: rows "A", "", "B" go as
        // entries 1 and 2.
        int n = 0;
        for (int r = 0; r < grade.linhas(); ++r) {
            if (grade.valor(r, colNomecampo).trimmed().isEmpty())
                continue;
            ++n;
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ID_PLANILHA_PLAN"), n, idPlanilha);
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ST_NOME_PLC"), n, grade.valor(r, colNomecampo).trimmed());
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ID_COLUNA_PLC"), n, grade.valor(r, colIdColuna).trimmed());
            p.SetParamAt(QStringLiteral("PLANILHA_COLUNAS.ST_TIPO_PLC"), n, definicaoDaLinha(grade, r));
        }
    });
}

// The table argument is unused.
void TPlanilhaDesign::contarUsoCampo(const QString &, const QString &idColuna, const QString &idPlanilha,
                                     QString &contagem)
{
    // Its own cursor: callers may be walking this object's rows.
    TPlanilhaDesign contador(conexao(), m_usuario);
    // Stays "0" when the count fails, after executar has shown the error; the first column of the
    // answer is the count.
    contagem = QStringLiteral("0");
    if (contador.executar(&TPlanilha::contarValoresColunaGp, &TPlanilha::contarValoresColuna, [&](TKxParams &p) {
            p.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), idPlanilha);
            p.SetParam(QStringLiteral("ID_COLUNA_PLC"), idColuna);
        }))
        contagem = contador.AsStringAt(0);
}

bool TPlanilhaDesign::excluirCampo(const QString &tabela, const QString &idColuna, const QString &idPlanilha)
{
    // Asks before counting. Through this path, a column is removed only while contarValoresColuna
    // finds none of its cells holding a value.
    if (!Dialogs::confirm(QStringLiteral("Deseja realmente excluir o campo adicional?")))
        return false;
    QString contagem;
    contarUsoCampo(tabela, idColuna, idPlanilha, contagem);
    if (KxUteis::ToInt(contagem) > 0) {
        Dialogs::warning(QStringLiteral("Impossível excluir. O campo adicional já está sendo usado."));
        return false;
    }
    return executar(&TPlanilha::excluirColunaGp, &TPlanilha::excluirColuna, [&](TKxParams &p) {
        p.SetParam(QStringLiteral("ID_COLUNA_PLC"), idColuna);
        p.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), idPlanilha);
    });
}

bool TPlanilhaDesign::tipoSelecao(const TGradeDados &grade, int linha)
{
    return palavra(grade.valor(linha, colTipo)) == QStringLiteral("seleção");
}

void TPlanilhaDesign::alternarTipo(TGradeDados &grade, int linha, int coluna)
{
    if (linha < 0 || linha >= grade.linhas())
        return;
    // A missing flag counts as not used and is stored as "0", so later checks read a value.
    if (!grade.temValor(linha, colCampoUsado))
        grade.setValor(linha, colCampoUsado, QStringLiteral("0"));
    // For a used field, any double-click shows the warning, even outside the type column, and
    // nothing changes.
    if (KxUteis::ToBool(grade.valor(linha, colCampoUsado))) {
        Dialogs::warning(MsgValoresAtribuidos);
        return;
    }
    if (coluna != colTipo)
        return;
    const QString tipo = proximoTipo(grade.valor(linha, colTipo));
    grade.setValor(linha, colTipo, tipo);
    // The definition is the new type with an empty parameter, for example "Moeda,". Its descricao
    // becomes the options text and its option text becomes the items, replacing what the row had.
    const auto valor = KxVclDataTypes::criarValorTipado(tipo + Virgula);
    grade.setValor(linha, colOpcoes, valor->descricao);
    grade.setValor(linha, colItens, valor->textoOpcoes().trimmed());
}

bool TPlanilhaDesign::iniciarEdicaoDesign(TGradeDados &grade, int linha, int coluna)
{
    // Blocks only the editing of options for a Seleção field that already has items and stored
    // values; other cells of a used row stay editable here.
    if (!grade.valor(linha, colOpcoes).isEmpty() && coluna == colOpcoes && tipoSelecao(grade, linha)
        && KxUteis::ToBool(grade.valor(linha, colCampoUsado))) {
        Dialogs::warning(MsgValoresAtribuidos);
        return false;
    }
    // A name the user emptied keeps the grid as it is; one never filled does not.
    const bool nomeApagado = grade.temValor(linha, colNomecampo) && grade.valor(linha, colNomecampo).isEmpty();
    // Editing in the last row appends a blank row below it, keeping one free row for a new field.
    if (linha == grade.linhas() - 1 && !nomeApagado)
        grade.adicionarLinha();
    return true;
}

void TPlanilhaDesign::removerLinhasSemNome(TGradeDados &grade)
{
    // Walks backwards so that removing a row does not shift the rows still to be visited. Rows for
    // which temValor reports no name are removed.
    for (int r = grade.linhas() - 1; r >= 0; --r)
        if (!grade.temValor(r, colNomecampo))
            grade.removerLinha(r);
}

// Customer's additional fields ------------------------------------------------------

TGradeDados *TPlanilhaDesign::novaGradeCampos(QObject *parent)
{
    auto *grade = new TGradeDados(parent);
    QList<TGradeDados::Coluna> colunas;
    // Makes ColunasCampos hidden columns named col_0, col_1 and so on; the campo constants index
    // into them, and only the name and value columns are shown.
    for (int c = 0; c < ColunasCampos; ++c)
        colunas << coluna(QStringLiteral("col_%1").arg(c));
    colunas[campoNome].visivel = true;
    colunas[campoNome].caption = QStringLiteral("Campo");
    colunas[campoNome].editavel = false;
    colunas[campoValor].visivel = true;
    colunas[campoValor].caption = QStringLiteral("Valor");
    grade->definirColunas(colunas);
    return grade;
}

bool TPlanilhaDesign::carregarCamposAdicionais(const QString &tabela, int idRegistro, TValoresTipados &valores,
                                               TGradeDados &grade)
{
    if (!executar(&TPlanilha::listarDadosPlanilhaGp, &TPlanilha::listarDadosPlanilha, [&](TKxParams &p) {
            p.SetParam(QStringLiteral("ST_NOME_PLAN"), tabela);
            p.SetParam(QStringLiteral("ST_TABELA_PLAN"), tabela);
            // Entry 1 of PLANILHA_DADOS.ID_FK_PLD selects the record; ordering by column id fixes
            // the row order of the fields.
            p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_FK_PLD"), 1, QString::number(idRegistro));
            p.SetParam(QStringLiteral("ORDER_BY"), QStringLiteral("ORDER BY PLANILHA_COLUNAS.ID_COLUNA_PLC"));
        }))
        return false;
    grade.setLinhas(0);
    for (; !Eof(); Next()) {
        const int r = grade.adicionarLinha();
        // Loaded texts get a leading space; gravarCamposAdicionais trims the values before storing
        // them.
        grade.setValor(r, campoIdPlanilha, QLatin1Char(' ') + AsString(QStringLiteral("ID_PLANILHA_PLAN")));
        grade.setValor(r, campoIdColuna, QLatin1Char(' ') + AsString(QStringLiteral("ID_COLUNA")));
        grade.setValor(r, campoNome, QLatin1Char(' ') + AsString(QStringLiteral("ST_NOME_PLC")));
        const QString armazenado = KxUteis::UnescapeTokens(AsString(QStringLiteral("ST_VALOR_PLD")));
        grade.setValor(r, campoValor, QLatin1Char(' ') + armazenado);
        // campoValorCarregado keeps the value as it was loaded, next to the editable campoValor.
        grade.setValor(r, campoValorCarregado, QLatin1Char(' ') + armazenado);
        const QString definicao = AsString(QStringLiteral("ST_TIPO_PLC"));
        auto valor = KxVclDataTypes::criarValorTipado(definicao);
        // A row whose type is unknown stays as far as it got.
        if (!valor)
            continue;
        grade.setValor(r, campoNaCelula, valor->permiteDigitar ? QStringLiteral("1") : QStringLiteral("0"));
        // A field with no stored value shows its type's default, and "Padrão: Vazio" shows as an
        // empty cell, while campoValorCarregado keeps the default text.
        if (armazenado.trimmed().isEmpty()) {
            grade.setValor(r, campoValor, valor->valor.trimmed() == PadraoVazio ? QString() : valor->valor);
            grade.setValor(r, campoValorCarregado, valor->valor);
        }
        // valores is appended to and never cleared here, unlike in carregarPlanilha.
        valores.push_back(std::move(valor));
        const Definicao d = separar(definicao);
        // campoOpcoes holds the escaped parameter when the definition has one, and the bare type
        // word otherwise.
        grade.setValor(r, campoOpcoes, d.temParametro ? KxUteis::EscapeTokens(d.parametro) : d.tipo);
    }
    return true;
}

void TPlanilhaDesign::gravarCamposAdicionais(const QString &tabela, TGradeDados &grade, int idPlanilha,
                                             const QString &idRegistro)
{
    // An empty grid stores nothing and deletes nothing.
    if (grade.linhas() == 0)
        return;
    // The stored values go only when the new ones are in.
    TransacaoDados transacao(conexao());
    // Deletes only row 0 of the record in this sheet. On failure it returns before committing, so
    // the deletion is never confirmed.
    if (!excluirValoresCampos(tabela, idRegistro, idPlanilha))
        return;
    const bool inseridos = executar(&TPlanilha::inserirDadosGp, &TPlanilha::inserirDados, [&](TKxParams &p) {
        for (int r = 0; r < grade.linhas(); ++r) {
            // Every grid row is sent as a row-0 cell of the record, with a never-set value sent as
            // an empty text; this changes the grid itself.
            if (!grade.temValor(r, campoValor))
                grade.setValor(r, campoValor, QString());
            definirCelula(p, r + 1, {idPlanilha, grade.valor(r, campoIdColuna).trimmed(), idRegistro, 0,
                                     grade.valor(r, campoValor).trimmed()});
        }
        p.SetParam(QStringLiteral("ST_NOME_PLAN"), QStringLiteral("Sacado"));
    });
    // Committed only when the insert succeeded; otherwise the earlier delete stays unconfirmed
    // inside the transaction.
    if (inseridos)
        confirmar(transacao);
}

bool TPlanilhaDesign::excluirValoresCampos(const QString &, const QString &idRegistro, int idPlanilha)
{
    return excluirDoRegistro(idRegistro, idPlanilha, false);
}

bool TPlanilhaDesign::excluirDoRegistro(const QString &idRegistro, int idPlanilha, bool todasAsLinhas)
{
    return executar(&TPlanilha::excluirDadosGp, &TPlanilha::excluirDados, [&](TKxParams &p) {
        p.SetParam(QStringLiteral("ID_PLANILHA_PLAN"), QString::number(idPlanilha));
        // Row number 0 is always sent. With IS_PLANILHA set, every row of the record is removed
        // instead, as excluirDados does.
        p.SetParam(QStringLiteral("ID_PK_PLD"), QStringLiteral("0"));
        p.SetParam(QStringLiteral("ID_FK_PLD"), idRegistro);
        if (todasAsLinhas)
            p.SetParam(QStringLiteral("IS_PLANILHA"), QStringLiteral("1"));
    });
}

bool TPlanilhaDesign::carregarGradePlanilhas(const QString &tabela, TGradeDados &grade)
{
    if (!executar(&TPlanilha::listarOutrasPlanilhasGp, &TPlanilha::listarOutrasPlanilhas, [&](TKxParams &p) {
            p.SetParam(QStringLiteral("ST_TABELA_PLAN"), tabela);
            p.SetParam(QStringLiteral("ST_NOME_PLAN"), tabela);
        }))
        return false;
    grade.setLinhas(0);
    // Columns are defined only for a grid with fewer than two, so a caller's own layout is kept;
    // column 0 holds the hidden id and column 1 the sheet name.
    if (grade.colunas() < 2)
        grade.definirColunas({coluna(QStringLiteral("col_0")), coluna(QStringLiteral("col_1"), QStringLiteral("Planilha"),
                                                                        200, true)});
    for (; !Eof(); Next()) {
        const int r = grade.adicionarLinha();
        grade.setValor(r, 0, QLatin1Char(' ') + AsString(QStringLiteral("ID_PLANILHA_PLAN")));
        grade.setValor(r, 1, QLatin1Char(' ') + AsString(QStringLiteral("ST_NOME_PLAN")));
    }
    return true;
}

QStringList TPlanilhaDesign::listarPlanilhasTabela(const QString &tabela)
{
    QStringList lista;
    if (!executar(&TPlanilha::listarOutrasPlanilhasGp, &TPlanilha::listarOutrasPlanilhas,
                  [&](TKxParams &p) { p.SetParam(QStringLiteral("ST_TABELA_PLAN"), tabela); }))
        return lista;
    for (; !Eof(); Next())
        lista << AsString(QStringLiteral("ST_NOME_PLAN")) + QLatin1Char('=') + AsString(QStringLiteral("ID_PLANILHA_PLAN"));
    return lista;
}

// Data entry of a named sheet ---------------------------------------------------------

bool TPlanilhaDesign::carregarPlanilha(const QString &tabela, const QString &nomePlanilha, int idPlanilha,
                                       TValoresTipados &valores, TGradeDados &grade, int idRegistro, QString &legenda)
{
    const QString registro = QString::number(idRegistro);
    if (!executar(&TPlanilha::contarLinhasColunasGp, &TPlanilha::contarLinhasColunas, [&](TKxParams &p) {
            p.SetParam(QStringLiteral("ST_NOME_PLAN"), nomePlanilha);
            p.SetParam(QStringLiteral("ST_TABELA_PLAN"), tabela);
            p.SetParam(QStringLiteral("ID_FK_PLD"), registro);
        }))
        return false;
    // LINHAS and COLUNAS are read from the current row that the count left on this object.
    const int linhas = AsInteger(QStringLiteral("LINHAS"));
    const int c = AsInteger(QStringLiteral("COLUNAS"));

    QList<TGradeDados::Coluna> colunas;
    // Makes two grid columns per sheet column: k holds the editable value and c + k a hidden copy
    // of the loaded one. For example, with c = 3, columns 0-2 show and 3-5 are hidden.
    for (int k = 0; k < 2 * c; ++k)
        colunas << coluna(QStringLiteral("col_%1").arg(k));
    valores.clear();
    valores.resize(c);
    // Its listing replaces the count's rows on this object's cursor. k advances only when a column
    // is kept, so a name equal to the previous one is skipped, and the loop ends after c kept
    // columns or at the last row.
    listarColunasPorIds(QString::number(idPlanilha), QString());
    QString anterior;
    for (int k = 0; k < c && !Eof(); Next()) {
        const QString nome = AsString(QStringLiteral("ST_NOME_PLC"));
        if (k > 0 && nome == anterior)
            continue;
        anterior = nome;
        colunas[k].caption = nome;
        // The tag keeps the column id that gravarDadosPlanilha stores for each cell.
        colunas[k].tag = AsInteger(QStringLiteral("ID_COLUNA_PLC"));
        // The hidden copy is told apart by SufixoAntigo in its caption, which the visibility loop
        // below relies on.
        colunas[c + k].caption = nome + SufixoAntigo;
        valores[k] = KxVclDataTypes::criarValorTipado(AsString(QStringLiteral("ST_TIPO_PLC")));
        ++k;
    }
    for (TGradeDados::Coluna &col : colunas) {
        col.visivel = !col.caption.contains(SufixoAntigo);
        col.largura = col.visivel ? 200 : 0;
    }
    grade.setLinhas(0);
    grade.definirColunas(colunas);
    // At least one row, so a record with no stored rows still offers an empty row to type into.
    grade.setLinhas(qMax(linhas, 1));

    if (!executar(&TPlanilha::listarDadosPlanilhaGp, &TPlanilha::listarDadosPlanilha, [&](TKxParams &p) {
            p.SetParam(QStringLiteral("ST_NOME_PLAN"), nomePlanilha);
            p.SetParam(QStringLiteral("ST_TABELA_PLAN"), tabela);
            p.SetParamAt(QStringLiteral("PLANILHA_DADOS.ID_FK_PLD"), 1, registro);
            p.SetParam(QStringLiteral("ORDER_BY"),
                       QStringLiteral("ORDER BY  PLANILHA_DADOS.ID_PK_PLD, PLANILHA_COLUNAS.ID_COLUNA_PLC"));
        }))
        return false;
    // Stored row numbers, in ascending order, become grid rows 0, 1, 2...
    QMap<int, int> linhaDoNumero;
    // Rows without a row number are columns with no cell for this record, and they are skipped.
    for (; !Eof(); Next()) {
        const QString numero = AsString(QStringLiteral("ID_PK_PLD"));
        if (numero.isEmpty())
            continue;
        const int pk = numero.toInt();
        // With the listing ordered by row number, first-seen order is ascending: stored rows 1, 3
        // and 7 become grid rows 0, 1 and 2, and saving stores them back as 1, 2 and 3.
        if (!linhaDoNumero.contains(pk))
            linhaDoNumero.insert(pk, int(linhaDoNumero.size()));
        const int r = linhaDoNumero.value(pk);
        if (r >= grade.linhas())
            grade.setLinhas(r + 1);
        const QString nome = AsString(QStringLiteral("ST_NOME_PLC"));
        // The cell goes to the first column whose caption equals its column name, into both the
        // visible column and its hidden copy.
        for (int k = 0; k < c; ++k)
            if (grade.coluna(k).caption == nome) {
                const QString texto = QLatin1Char(' ') + KxUteis::UnescapeTokens(AsString(QStringLiteral("ST_VALOR_PLD")));
                grade.setValor(r, k, texto);
                grade.setValor(r, c + k, texto);
                break;
            }
    }
    // The sheet's name is appended to the caller's caption text after a space.
    legenda += QLatin1Char(' ') + nomePlanilha;
    return true;
}

void TPlanilhaDesign::gravarDadosPlanilha(const QString &tabela, const TGradeDados &grade, const QString &nomePlanilha,
                                          int idPlanilha, const QString &idRegistro)
{
    // The stored rows go only when the new ones are in.
    TransacaoDados transacao(conexao());
    // Every row of the record in this sheet is deleted first, since the grid rows are renumbered
    // on save.
    if (!excluirDadosRegistro(tabela, idRegistro, idPlanilha))
        return;
    // Row by row, the visible cells that hold a text.
    QList<QPair<int, int>> celulas;
    // Only visible columns are read, so the hidden copies are never stored; the check is made on
    // the untrimmed text.
    for (int r = 0; r < grade.linhas(); ++r)
        for (int c = 0; c < grade.colunas(); ++c)
            if (grade.coluna(c).visivel && !grade.valor(r, c).isEmpty())
                celulas.append({r, c});
    // An all-empty grid commits the deletion alone, leaving the record with no rows in this sheet.
    if (celulas.isEmpty()) {
        confirmar(transacao);
        return;
    }
    const bool inseridos = executar(&TPlanilha::inserirDadosGp, &TPlanilha::inserirDados, [&](TKxParams &p) {
        for (int n = 1; n <= celulas.size(); ++n) {
            const auto [r, c] = celulas.at(n - 1);
            // The column id comes from the tag set in carregarPlanilha, and the row number is the
            // grid row plus one.
            definirCelula(p, n, {idPlanilha, QString::number(grade.coluna(c).tag), idRegistro, r + 1,
                                 grade.valor(r, c).trimmed()});
        }
        p.SetParam(QStringLiteral("ST_NOME_PLAN"), nomePlanilha);
    });
    if (inseridos)
        confirmar(transacao);
}

bool TPlanilhaDesign::excluirDadosRegistro(const QString &, const QString &idRegistro, int idPlanilha)
{
    return excluirDoRegistro(idRegistro, idPlanilha, true);
}

bool TPlanilhaDesign::iniciarEdicaoCelula(TGradeDados &grade, TKxDataTypes &valor, int linha, int coluna)
{
    // Types that do not allow typing refuse inline editing and answer false.
    if (!valor.permiteDigitar)
        return false;
    // An unset cell becomes " " so that setValue receives a text.
    if (!grade.temValor(linha, coluna))
        grade.setValor(linha, coluna, QStringLiteral(" "));
    valor.setValue(grade.valor(linha, coluna));
    // The cell shows textoDaCelula's form of the typed value; for example, "Padrão: 7" is shown as
    // "7".
    grade.setValor(linha, coluna, textoDaCelula(valor.valor));
    const int ultima = grade.linhas() - 1;
    // A value in the last row of this column appends a new blank row, keeping one free row at the
    // bottom.
    if (!grade.valor(ultima, coluna).trimmed().isEmpty())
        grade.adicionarLinha();
    return true;
}

void TPlanilhaDesign::editarPorDialogo(TGradeDados &grade, TKxDataTypes &valor, int linha, int coluna)
{
    // The dialog starts from this row's value, not from the one edited last.
    if (!grade.valor(linha, coluna).trimmed().isEmpty())
        valor.setValue(grade.valor(linha, coluna));
    // changeIt decides the new value, which is written back as it is, untrimmed.
    valor.changeIt();
    grade.setValor(linha, coluna, valor.valor);
}

void TPlanilhaDesign::confirmar(TransacaoDados &transacao)
{
    // A failed commit shows a warning and is not raised any further.
    try {
        transacao.commit();
    } catch (const KxError &) {
        Dialogs::warning(QStringLiteral("Erro ao adicionar dados na planilha."));
    }
}

bool TPlanilhaDesign::linhaPreenchida(const TGradeDados &grade, int linha)
{
    // Hidden copy columns are ignored, and a cell of spaces counts as empty.
    for (int c = 0; c < grade.colunas(); ++c)
        if (grade.coluna(c).visivel && !grade.valor(linha, c).trimmed().isEmpty())
            return true;
    return false;
}

void TPlanilhaDesign::removerLinhasVazias(TGradeDados &grade)
{
    // A grid of one row is kept as it is, empty or not; with two or more rows, every empty row is
    // removed, possibly all of them.
    if (grade.linhas() < 2)
        return;
    for (int r = grade.linhas() - 1; r >= 0; --r)
        if (!linhaPreenchida(grade, r))
            grade.removerLinha(r);
}

QString TPlanilhaDesign::parametrosRelatorio(const QString &idPlanilha, const QString &idRegistro)
{
    // For example, idPlanilha "5" and idRegistro "12" give
    // "Impressão=0;Planilha/Campos_Adicionais=5;Apenas_sacados=,12;".
    return QStringLiteral("Impressão=0;Planilha/Campos_Adicionais=") + idPlanilha + QStringLiteral(";Apenas_sacados=")
           + QLatin1Char(',') + idRegistro + QLatin1Char(';');
}
