#pragma once

// The report registry: each report class is found by its name, "TR" and the three
// digits of the report code, and each of its variants by the published name
// "TS_Execute" (or "Execute") followed by the code's letter.
//
// A report file declares its class and registers it with one line:
//
//     class TR101 : public TKxClasseRelatorio
//     {
//     public:
//         QString grupoSeletor() const override;               // where the selector lists it
//         QString tituloSeletor(const QString &letra) const override;
//         std::optional<QStringList> parametros(const QString &letra) override;
//         void TS_ExecuteA(TGenericoGlobalInfo *sessao, TKxRelatorio &rel, const QStringList &params);
//     };
//     KX_REGISTRAR_RELATORIO(TR101, TS_ExecuteA, TS_ExecuteB)
//
// A name beginning with "TS_Execute" takes the session, the builder and the resolved
// parameters; one beginning with "Execute" only the builder and the parameters.
// The compiler refuses any other name or argument list.

#include "rkRegistro.h" // the name-literal and per-item macro helpers of the bank registry

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class TGenericoGlobalInfo;
class TKxRelatorio;

// Base of the report classes. They keep no state: an instance lives for one call.
class TKxClasseRelatorio
{
public:
    virtual ~TKxClasseRelatorio() = default;
    // The parameter declarations of the variant ("Nome=Tipo,opções"), or none.
    virtual std::optional<QStringList> parametros(const QString &letra)
    {
        Q_UNUSED(letra);
        return std::nullopt;
    }
    // Where the report selector lists the class's variants: the group, and the
    // title shown after each variant's code (none: the code alone).
    virtual QString grupoSeletor() const { return QStringLiteral("Outros"); }
    virtual QString tituloSeletor(const QString &letra) const
    {
        Q_UNUSED(letra);
        return QString();
    }
};

namespace KxRelatorioRegistro {

using Variante = std::function<void(TKxClasseRelatorio &, TGenericoGlobalInfo *, TKxRelatorio &,
                                    const QStringList &)>;

struct OperacaoPublicada
{
    QByteArray nome;
    Variante executar;
};

consteval bool comecaCom(std::string_view texto, std::string_view prefixo)
{
    return texto.substr(0, prefixo.size()) == prefixo;
}

template<rkCobranca::NomeOperacao Nome, typename C>
OperacaoPublicada Publicar(void (C::*metodo)(TGenericoGlobalInfo *, TKxRelatorio &, const QStringList &))
{
    static_assert(comecaCom(Nome.texto, "TS_Execute"),
                  "a variant taking the session is named TS_Execute and the letter");
    return {QByteArray(Nome.texto),
            [metodo](TKxClasseRelatorio &o, TGenericoGlobalInfo *sessao, TKxRelatorio &rel,
                     const QStringList &params) { (static_cast<C &>(o).*metodo)(sessao, rel, params); }};
}

template<rkCobranca::NomeOperacao Nome, typename C>
OperacaoPublicada Publicar(void (C::*metodo)(TKxRelatorio &, const QStringList &))
{
    static_assert(comecaCom(Nome.texto, "Execute"),
                  "a variant without the session is named Execute and the letter");
    return {QByteArray(Nome.texto),
            [metodo](TKxClasseRelatorio &o, TGenericoGlobalInfo *, TKxRelatorio &rel,
                     const QStringList &params) { (static_cast<C &>(o).*metodo)(rel, params); }};
}

struct ClasseRelatorio
{
    QByteArray nome;
    std::unique_ptr<TKxClasseRelatorio> (*criar)() = nullptr;
    std::vector<OperacaoPublicada> operacoes;

    // The published variant of that name, or null.
    const Variante *operacao(const QByteArray &nomeOperacao) const;
};

// A class registers once; registering the same name again changes nothing.
void RegistrarClasse(ClasseRelatorio classe);
// The registered class of that name, or null.
const ClasseRelatorio *ProcurarClasse(const QByteArray &nome);
QByteArrayList ClassesRegistradas();

} // namespace KxRelatorioRegistro

#define KX_PUBLICAR_RELATORIO(classe, operacao)                                                  \
    KxRelatorioRegistro::Publicar<#operacao>(&classe::operacao),

// Registers a report class under its own name with its published variants. As with
// the banks, the build generates from the file names TR<digits>.cpp of src/reports
// one function that calls every kxRegistrar<class>(), so the linker keeps them; the
// static initialiser registers classes defined elsewhere (a test's own report).
#define KX_REGISTRAR_RELATORIO(Classe, ...)                                                      \
    void kxRegistrar##Classe()                                                                  \
    {                                                                                           \
        KxRelatorioRegistro::RegistrarClasse(KxRelatorioRegistro::ClasseRelatorio{              \
            QByteArray(#Classe),                                                                \
            []() -> std::unique_ptr<TKxClasseRelatorio> { return std::make_unique<Classe>(); }, \
            {RK_PARA_CADA(KX_PUBLICAR_RELATORIO, Classe, __VA_ARGS__)}});                       \
    }                                                                                           \
    [[maybe_unused]] static const bool kxRegistrado##Classe = (kxRegistrar##Classe(), true);
