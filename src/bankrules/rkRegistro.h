#pragma once

// The bank registry: each bank class is found by its name, "TrkBanco" and the
// three-digit bank code, and each of its operations by its published name.
//
// A bank file declares its class with static operations and registers it with one line:
//
//     class TrkBanco001 : public TrkClasseBanco
//     {
//     public:
//         static void GetNomeBanco(QByteArray &nome);
//         ...
//     };
//     RK_REGISTRAR_BANCO(TrkBanco001, GetNomeBanco, CalcularDigitoNossoNumero, ...)
//
// The operations listed there are the published ones; the others stay private to
// the bank. An operation with a standard name must have the standard argument list
// (AssinaturaPadrao below); the compiler refuses any other.

#include <QByteArray>
#include <QByteArrayList>

#include <algorithm>
#include <any>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QString;
class TrkTitulo;
class TrkCobranca;
class TrkValores;

// Base of the bank classes. They keep no data: an instance lives for one call.
class TrkClasseBanco
{
public:
    virtual ~TrkClasseBanco() = default;
};

namespace rkCobranca {

template<std::size_t N>
struct NomeOperacao
{
    char texto[N];
    consteval NomeOperacao(const char (&nome)[N]) { std::copy_n(nome, N, texto); }
};

// The argument lists of the operations every bank class may publish. "out" texts
// are assigned by the operation.
template<NomeOperacao Nome>
struct AssinaturaPadrao { using Tipo = void; };
// out name
template<> struct AssinaturaPadrao<"GetNomeBanco"> { using Tipo = void(QByteArray &); };
// title; out digit
template<> struct AssinaturaPadrao<"CalcularDigitoNossoNumero">
{ using Tipo = void(const TrkTitulo &, QByteArray &); };
// title; out the 25 characters of bar-code positions 20 to 44
template<> struct AssinaturaPadrao<"GetCampoLivreCodigoBarra">
{ using Tipo = void(const TrkTitulo &, QByteArray &); };
// title (some banks write the composed nosso número back); out agência/código do
// cedente, out nosso número, out carteira, in/out document kind
template<> struct AssinaturaPadrao<"FormatarBoleto">
{ using Tipo = void(TrkTitulo &, QByteArray &, QByteArray &, QByteArray &, QByteArray &); };
// batch; out remittance lines
template<> struct AssinaturaPadrao<"GerarRemessa">
{ using Tipo = bool(TrkCobranca &, QByteArrayList &); };
// batch to fill; the return file's lines
template<> struct AssinaturaPadrao<"LerRetorno">
{ using Tipo = bool(TrkCobranca &, const QByteArrayList &); };
// out advice; bank code, account number, account digit, cedente code, agency number,
// agency digit, campo extra, carteira
template<> struct AssinaturaPadrao<"HintHomologacao">
{
    using Tipo = void(QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &,
                      const QByteArray &, const QByteArray &, const QByteArray &,
                      const QByteArray &, const QByteArray &);
};
// header line, second line, detail line; out name=value text
template<> struct AssinaturaPadrao<"KxLerRetorno">
{ using Tipo = void(const QByteArray &, const QByteArray &, const QByteArray &, QByteArray &); };

// The same reading as KxLerRetorno, handed over as values rather than as name=value
// text: the return-file reader calls it once per line and reads no text back. Empty
// values stand for an empty text.
template<> struct AssinaturaPadrao<"LerValoresRetorno">
{ using Tipo = void(const QByteArray &, const QByteArray &, const QByteArray &, TrkValores &); };
// out nosso número; the 44-digit bar code
template<> struct AssinaturaPadrao<"GetNossoNumero">
{ using Tipo = void(QByteArray &, const QByteArray &); };

struct OperacaoPublicada
{
    QByteArray nome;
    std::any endereco; // pointer to the static function
};

template<NomeOperacao Nome, typename F>
OperacaoPublicada Publicar(F *endereco)
{
    using Padrao = typename AssinaturaPadrao<Nome>::Tipo;
    if constexpr (!std::is_void_v<Padrao>)
        static_assert(std::is_same_v<F, Padrao>,
                      "a standard bank operation must keep its standard argument list");
    return {QByteArray(Nome.texto), std::any(endereco)};
}

struct ClasseBanco
{
    QByteArray nome;
    std::unique_ptr<TrkClasseBanco> (*criar)() = nullptr;
    std::vector<OperacaoPublicada> operacoes;
    // LerValoresRetorno, kept apart from the published operations: the return-file
    // reader's own way into the bank's line reading (null when the bank has none).
    AssinaturaPadrao<"LerValoresRetorno">::Tipo *lerValoresRetorno = nullptr;

    // The published operation of that name and argument list, or null.
    template<typename Assinatura>
    Assinatura *operacao(const QByteArray &nomeOperacao) const
    {
        for (const OperacaoPublicada &op : operacoes)
            if (op.nome == nomeOperacao)
                if (auto *f = std::any_cast<Assinatura *>(&op.endereco))
                    return *f;
        return nullptr;
    }
};

// Registering a class again under the same name replaces it. An operation named
// LerValoresRetorno moves from the list to `lerValoresRetorno`.
void RegistrarClasse(ClasseBanco classe);
// The registered class of that name, or null.
const ClasseBanco *ProcurarClasse(const QByteArray &nome);
QByteArrayList ClassesRegistradas();

// The two messages of a call through the registry (UTF-8); "%s" stands for the
// three-digit bank code.
struct Mensagens
{
    const char *classeAusente;
    const char *operacaoAusente;
};
extern const Mensagens MensagensNomeBanco;
extern const Mensagens MensagensDigitoNossoNumero;

// The code as the registry looks it up: three characters, right-aligned, fill 0.
QByteArray CodigoRegistro(const QByteArray &codigoBanco);
// The class of a bank code; throws the class message when none is registered.
const ClasseBanco &ClasseDoBanco(const QByteArray &codigo, const Mensagens &mensagens);
[[noreturn]] void OperacaoAusente(const QByteArray &codigo, const Mensagens &mensagens);

// Calls a bank's operation by name with the given argument list: finds the class,
// makes its instance for this call only, finds the operation, calls it. A missing
// class or operation throws rkCobranca::Erro with the given messages; errors raised
// by the operation pass on unchanged.
template<typename Assinatura, typename... Args>
decltype(auto) ExecutarComo(const QByteArray &codigoBanco, const char *operacao,
                            const Mensagens &mensagens, Args &&...args)
{
    const QByteArray codigo = CodigoRegistro(codigoBanco);
    const ClasseBanco &classe = ClasseDoBanco(codigo, mensagens);
    const std::unique_ptr<TrkClasseBanco> instancia = classe.criar();
    Assinatura *f = classe.operacao<Assinatura>(QByteArray(operacao));
    if (!f)
        OperacaoAusente(codigo, mensagens);
    return f(std::forward<Args>(args)...);
}

// The same for an operation with a standard name, e.g.
//     rkCobranca::Executar<"GetNomeBanco">(codigo, rkCobranca::MensagensNomeBanco, nome);
template<NomeOperacao Nome, typename... Args>
decltype(auto) Executar(const QByteArray &codigoBanco, const Mensagens &mensagens, Args &&...args)
{
    using Assinatura = typename AssinaturaPadrao<Nome>::Tipo;
    static_assert(!std::is_void_v<Assinatura>, "not a standard bank operation: use ExecutarComo");
    return ExecutarComo<Assinatura>(codigoBanco, Nome.texto, mensagens, std::forward<Args>(args)...);
}

} // namespace rkCobranca

// One registration entry per listed operation, expanded by RK_REGISTRAR_BANCO.
#define RK_PARENTESES ()
#define RK_EXPANDIR(...) RK_EXPANDIR4(RK_EXPANDIR4(RK_EXPANDIR4(RK_EXPANDIR4(__VA_ARGS__))))
#define RK_EXPANDIR4(...) RK_EXPANDIR3(RK_EXPANDIR3(RK_EXPANDIR3(RK_EXPANDIR3(__VA_ARGS__))))
#define RK_EXPANDIR3(...) RK_EXPANDIR2(RK_EXPANDIR2(RK_EXPANDIR2(RK_EXPANDIR2(__VA_ARGS__))))
#define RK_EXPANDIR2(...) RK_EXPANDIR1(RK_EXPANDIR1(RK_EXPANDIR1(RK_EXPANDIR1(__VA_ARGS__))))
#define RK_EXPANDIR1(...) __VA_ARGS__
#define RK_PARA_CADA(macro, classe, ...)                                                        \
    __VA_OPT__(RK_EXPANDIR(RK_PARA_CADA_AUX(macro, classe, __VA_ARGS__)))
#define RK_PARA_CADA_AUX(macro, classe, primeiro, ...)                                           \
    macro(classe, primeiro) __VA_OPT__(RK_PARA_CADA_DE_NOVO RK_PARENTESES(macro, classe, __VA_ARGS__))
#define RK_PARA_CADA_DE_NOVO() RK_PARA_CADA_AUX
#define RK_PUBLICAR(classe, operacao) rkCobranca::Publicar<#operacao>(&classe::operacao),

// Registers a bank class under its own name with its published operations.
//
// A static library drops object files that nothing references, and a bank file is
// referenced by nobody: the registry finds banks by name only. So each bank file
// defines rkRegistrar<class>(), and the build generates, from the file names
// TrkBanco<code>.cpp of src/bankrules, one function that calls them all; the registry
// runs it before its first lookup. That reference keeps every bank in the program.
// The static initialiser below registers banks defined elsewhere (a test's own bank).
#define RK_REGISTRAR_BANCO(Classe, ...)                                                          \
    void rkRegistrar##Classe()                                                                  \
    {                                                                                           \
        rkCobranca::RegistrarClasse(rkCobranca::ClasseBanco{                                    \
            QByteArray(#Classe),                                                                \
            []() -> std::unique_ptr<TrkClasseBanco> { return std::make_unique<Classe>(); },    \
            {RK_PARA_CADA(RK_PUBLICAR, Classe, __VA_ARGS__)}});                                 \
    }                                                                                           \
    [[maybe_unused]] static const bool rkRegistrado##Classe = (rkRegistrar##Classe(), true);
