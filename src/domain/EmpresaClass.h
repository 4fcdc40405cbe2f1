#pragma once

// The company (table EMPRESA) and its name/value settings (EMPRESA_CONF). One
// object, empresaGlobal, keeps the loaded company in memory for every window,
// report and domain class; others are plain cursors over EMPRESA.

#include "KxBDados.h"
#include "KxParams.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TDadosSeguranca;

class TEmpresa : public TKxBDados
{
public:
    // nullptr means the shared connection. Every field starts empty.
    explicit TEmpresa(ConexaoDados *conexao = nullptr);

    // The loaded company ----------------------------------------------------------

    // Loads the active company of that id. The settings flags are refreshed
    // whatever happens; the company fields only when exactly one row was read.
    // A failing query raises.
    bool carregarEmpresa(int id);
    int idEmpresa() const { return m_idEmpresa; }

    QString cgc, nome, email, telefone, endereco, complemento, cidade, estado, cep;
    // The reference name as a list's text: every line closed by CR LF.
    QString nomeref;
    // Written by the main window's company change only.
    QString inscricaomunicipal;
    // Rates, flags and footers as the columns read, unconverted.
    QString juros, multa, atualizacaoMonetaria, rodape1, rodape2, rodape3, jurosAtualizarBase,
        proRataDia, jurosCompostos, msgJurosMulta, multaAtualizarBase, multaSobreJuros,
        diasParaAtualizar, txDesconto, descontoAteDia, descontoValorFixo, indisponibilizar,
        txHonorario, marcadorInadimplente, senha;
    // The company's local holidays (CalendarioBancario::lerFeriados).
    QString feriados;
    int idPlanoContas = 0;
    QString siteSegundaVia;
    bool fantasiaNoBoleto = false;
    bool mostrarDicas = false;
    int tipoCodigo = 0;
    QStringList apelidos;
    // The deciphered security codes of the active companies, as the main window's
    // company list fills them.
    QStringList chavesSeguranca;

    // The field of a key ("nome", "vl_txjuros_emp", ...), the key trimmed and
    // lower-cased; an unknown key gives "".
    QString lerCampoEmpresa(const QString &chave) const;

    // The EMPRESA rows, first row current.
    bool listarEmpresas();
    bool listarEmpresasAtivas();
    TKxParams carregarDadosEmpresaGp(TDadosSeguranca *usuario);
    QStringList carregarDadosEmpresa(const TKxParams &params);
    TKxParams carregarEmpresaPorIdGp(TDadosSeguranca *usuario);
    QStringList carregarEmpresaPorId(const TKxParams &params);
    // True when the database holds the tables of a company.
    bool baseDeDadosValida();

    // Writing the company -------------------------------------------------------

    TKxParams gravarEmpresaGp(TDadosSeguranca *usuario);
    // TIPO "0" inserts the company; any other updates every company row (the
    // database holds one company) without touching name, CNPJ and contract.
    QStringList gravarEmpresa(const TKxParams &params);
    // One EMPRESA column from the settings dialog, converted by the type word
    // ("Sim_ou_Não", "Moeda", ...); an unknown word writes nothing. Raises on a
    // column name that is not one or a failing statement.
    void gravarCampoEmpresa(const QString &tipo, const QString &valor, const QString &coluna);

    // Company settings (EMPRESA_CONF) -------------------------------------------

    TKxParams lerConfiguracaoGp(TDadosSeguranca *usuario);
    // Answers the value in the line "Conf" ("" without a row); the row stays
    // current on the set's object.
    QStringList lerConfiguracao(const TKxParams &params);
    TKxParams gravarConfiguracaoGp();
    // Replaces company 1's row of the name.
    QStringList gravarConfiguracao(const TKxParams &params);
    TKxParams excluirConfiguracaoGp();
    // Deletes every row of the name.
    QStringList excluirConfiguracao(const TKxParams &params);

    // Customer codes and web access ---------------------------------------------

    // How a customer is known outside: type 0 the id, 1 the identifier, 2 the
    // identifier unless empty, else the id; any other type "".
    static QString codigoSacado(const QString &id, const QString &identificador, int tipo);
    QString loginSacadoHP(const QString &id, const QString &identificador);
    // The first 6 hexadecimal digits of the MD5 of the upper-cased code followed by
    // the session company's security code; "" for an unknown code type or without a key.
    static QString senhaSacado(const QString &id, const QString &identificador, int tipo);
    QString senhaSacadoHP(const QString &id, const QString &identificador);

    // The security code as EMPRESA keeps it: enciphered when FL_CRIPT_EMP is 1.
    static QString decifrarChaveSeguranca(const QString &armazenada, bool cifrada);
    static QString cifrarChaveSeguranca(const QString &chave, bool cifrada);

    // Dates ---------------------------------------------------------------------

    // Raises ConversionError for a month or year that makes no date.
    static QDate primeiroDiaMesAno(quint16 mes, quint16 ano);
    static QDate primeiroDiaMes(const QDate &data);
    // The last millisecond of the month; month 0 is January, year 0 is 1800.
    static QDateTime ultimoDiaMesAno(quint16 mes, quint16 ano);
    static QDateTime ultimoDiaMes(const QDate &data);

private:
    // FL_TIPOCOD_EMP of the first company row.
    int lerTipoCodigo();
    // Reads one setting onto this object; false when it failed.
    bool lerConfiguracaoPropria(const QString &nome);

    int m_idEmpresa = 0;
};

// The loaded company of the session, made by the main window; null before that.
extern TEmpresa *empresaGlobal;
