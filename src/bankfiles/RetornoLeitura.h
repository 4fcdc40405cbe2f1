#pragma once

// Reading bank return files of 240 (CNAB240, segments T and U), 400 (CNAB400) and
// 120 columns into rows of events. The nosso número and seu número of each
// detail line come from the document library; the rest is read here from the
// positions of the layout. Nothing is written to the database.

#include "RetornoLinha.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

// The occurrence message and operation of a bank's occurrence code.
// Whether the bank's code is one of these.
bool bancoEntre(const QString &banco, std::initializer_list<const char *> bancos);

struct TOcorrenciaRetorno
{
    QString mensagem;
    int operacao = 0;
    // A rejection of whatever was commanded: the entry, or the write-off once it went out.
    bool recusaDeComando = false;
    // A payment of the balance an earlier partial payment left.
    bool liquidacaoPorSaldo = false;
    // Moves nothing, but the clerk must decide on it: the summary tells it too.
    bool avisar = false;
};

class TLeitorRetorno
{
public:
    // A company setting by name ("boleto.taxa"); empty when absent.
    using Configuracao = std::function<QString(const QString &nome)>;

    // spreadDias: days added to the event date when a line gives no credit date.
    TLeitorRetorno(int spreadDias, Configuracao configuracao);

    // Reads one file and appends its rows. A refused file raises KxError with the
    // message for the user; rows appended before the refusal stay.
    void lerArquivoRetorno(const QString &nomeArquivo, QList<TLinhaRetorno> &linhas) const;

    // 0 unless the bank is 341: then its tariff, which its 400-column lines leave
    // out of the paid amount.
    static Currency tarifaRetorno341(const QByteArray &linha, const QString &banco,
                                     const QString &layout);

    // What a bank's occurrence code means (RetornoOcorrencias.cpp). A code the
    // bank's table does not list moves nothing.
    static TOcorrenciaRetorno ocorrencia240(int codigo, const QString &banco,
                                            const QByteArray &linha);
    static TOcorrenciaRetorno ocorrencia400(int codigo, const QString &banco);
    // The same, where a further field of the line tells what the code answers.
    static TOcorrenciaRetorno ocorrencia400(int codigo, const QString &banco, const QByteArray &linha);
    static TOcorrenciaRetorno ocorrencia120(int codigo, const QString &banco);

    // The lines of a file as the bank wrote them, without line breaks.
    static QList<QByteArray> carregarLinhas(const QString &nomeArquivo);

private:
    struct Arquivo;
    // One line after the header of each layout, read as it comes from the file.
    // `indice`: the line's place in the file, the header being 0.
    void linha240(Arquivo &arquivo, const QByteArray &linha, qsizetype indice, QList<TLinhaRetorno> &linhas) const;
    void linha400(Arquivo &arquivo, const QByteArray &linha, qsizetype indice, QList<TLinhaRetorno> &linhas) const;
    void linha120(Arquivo &arquivo, const QByteArray &linha, qsizetype indice, QList<TLinhaRetorno> &linhas) const;

    int m_spread;
    Configuracao m_configuracao;
};
