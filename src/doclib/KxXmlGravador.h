#pragma once

// A document library for tests: keeps every call in order, with its arguments and
// answer, and passes it on to our own library (or answers scripted nosso números).

#include "KxXmlPadrao.h"

#include <QList>
#include <QStringList>

class TKxXmlGravador : public TKxXml
{
public:
    struct Chamada
    {
        QString funcao;
        QStringList argumentos;
        QString resposta;
    };

    QList<Chamada> chamadas;
    // When not empty, AdicionarBoleto answers the first of these (and removes it)
    // instead of numbering the slip.
    QStringList nossosNumeros;
    // When not empty, RTFEditor answers it, as if the user had edited the text.
    QString textoEditado;

    // The function names in call order, separated by ",".
    QString sequencia() const;
    // The calls of one function.
    QList<Chamada> de(const QString &funcao) const;
    TKxXmlPadrao &biblioteca() { return m_biblioteca; }

    void Nova(int tipo, int opcao, const QString &logo) override;
    void SetGlobalVar(const QString &nome, const QString &valor) override;
    void SetVar(const QString &nome, const QString &valor) override;
    void SetPngVar(const QString &nome, const QString &arquivo) override;
    QString AdicionarBoleto(const TKxBoleto &boleto) override;
    void Adicionar() override;
    QString ObterXML() override;
    QString RTFEditor(const QString &texto, const QString &variaveis) override;
    void Visualizar() override;
    void Fim() override;
    QString HintParaHomologacao(const QString &banco, const QString &conta,
                                const QString &digitoConta, const QString &codigoCedente,
                                const QString &agencia, const QString &digitoAgencia,
                                const QString &campoExtra, const QString &carteira) override;
    QString getNossoNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                   const QString &codigoExtra, bool primeiraDe400,
                                   bool primeiraDe120, int reservado) override;
    QString getSeuNumeroFromCnab(const QByteArray &linha, const QString &banco,
                                 const QString &codigoExtra, bool primeiraDe400,
                                 bool primeiraDe120, int reservado) override;

private:
    Chamada &gravar(const QString &funcao, const QStringList &argumentos);

    TKxXmlPadrao m_biblioteca;
};
