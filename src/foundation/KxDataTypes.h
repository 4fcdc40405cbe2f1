#pragma once

// Typed values: one configurable value with a type, a default, its options and an
// editing gesture, built from a definition text "type word,default" such as
// «moeda,0» or «seleção,Mensal;Anual». The settings and the extra-data sheets keep
// their values as such definitions. The gestures themselves (dialogs) are bound by
// the factory in KxVclDataTypes.h.

#include <QString>
#include <QStringList>
#include <functional>

// The characters an in-cell editor accepts when a value is typed. Backspace is
// QChar(8).
class TKxConjuntoCaracteres
{
public:
    static TKxConjuntoCaracteres nenhum() { return {}; }
    static TKxConjuntoCaracteres todos();
    static TKxConjuntoCaracteres de(const QString &caracteres);

    bool contem(QChar c) const { return m_todos || m_lista.contains(c); }
    // The text without the characters outside the set.
    QString filtrar(const QString &texto) const;

private:
    bool m_todos = false;
    QString m_lista;
};

class TKxDataTypes
{
public:
    using Evento = std::function<void(TKxDataTypes &)>;

    virtual ~TKxDataTypes();
    TKxDataTypes(const TKxDataTypes &) = delete;
    TKxDataTypes &operator=(const TKxDataTypes &) = delete;

    // One blank and the trimmed value, as the grids show it; empty without a value.
    QString valor;
    TKxConjuntoCaracteres caracteresValidos;
    // The type word exactly as the definition writes it.
    QString tipo;
    QString padrao;
    // The items of a selection; for the other types one line with the default
    // (for a date "Hoje" or "Vazio").
    QStringList opcoes;
    // "Padrão: " and the default, or "Itens" for a selection.
    QString descricao;
    bool permiteDigitar = false;
    Evento OnChangeIt;
    Evento OnChangeOptions;

    // An empty text sets the default.
    virtual void setValue(const QString &texto);
    virtual void setDefault(const QString &texto);
    // Fire OnChangeIt / OnChangeOptions when assigned; what the handler throws
    // reaches the caller.
    virtual void changeIt();
    virtual void changeOptions();
    virtual QString getValue();

    // The options one a line, as the grids show them.
    QString textoOpcoes() const { return opcoes.join(QStringLiteral("\r\n")); }

protected:
    TKxDataTypes() = default;
    // The construction every class shares; suffix completes a definition without ",".
    void iniciar(const QString &definicao, const QString &sufixo);
    void definirValorComum(const QString &texto);
    static void erroAbstrato(const char *operacao);
};

class TKxBoolean final : public TKxDataTypes
{
public:
    explicit TKxBoolean(const QString &definicao);
    void setValue(const QString &texto) override;
    void setDefault(const QString &texto) override;
};

class TKxInteger final : public TKxDataTypes
{
public:
    explicit TKxInteger(const QString &definicao);
    // The text is kept as given, not read as a number.
    void setValue(const QString &texto) override;
    void setDefault(const QString &texto) override;
};

class TKxCombo final : public TKxDataTypes
{
public:
    explicit TKxCombo(const QString &definicao);
    void setValue(const QString &texto) override;
    // The items separated by ";"; the first is the default.
    void setDefault(const QString &texto) override;
};

class TKxString final : public TKxDataTypes
{
public:
    explicit TKxString(const QString &definicao);
    void setValue(const QString &texto) override;
    void setDefault(const QString &texto) override;
};

class TKxCurrency final : public TKxDataTypes
{
public:
    explicit TKxCurrency(const QString &definicao);
    // Read as money and printed «1.234,50».
    void setValue(const QString &texto) override;
    void setDefault(const QString &texto) override;
};

class TKxDate final : public TKxDataTypes
{
public:
    explicit TKxDate(const QString &definicao);
    void setValue(const QString &texto) override;
    // "Hoje" makes today's date the default; any other text leaves it empty.
    void setDefault(const QString &texto) override;
};
