#include "KxXMLUteis.h"

#include "Deruvuzova.h"
#include "Errors.h"
#include "IniFile.h"
#include "KxUteisArquivos.h"
#include "KxUteisTexto.h"
#include "MensagemMime.h"
#include "Paths.h"
#include "Win1252.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryFile>
#include <QRegularExpression>

namespace {

QString arquivoIniCompanheiro()
{
    return QDir(Paths::programDir()).filePath(QStringLiteral("deruvuzova.ini"));
}

QString paraHtml(const QString &texto)
{
    QString comQuebras = texto;
    comQuebras.replace(QLatin1Char('\n'), QStringLiteral("\n<br>"));
    return KxUteis::LinkifyHtml(comQuebras);
}

QStringList enderecos(const QString &lista)
{
    QStringList itens;
    for (const QString &item : QString(lista).replace(QLatin1Char(','), QLatin1Char(';')).split(QLatin1Char(';')))
        if (!item.trimmed().isEmpty())
            itens << item.trimmed();
    return itens;
}

void iniciarCompanheiro(const QString &modo, int janela)
{
    KxUteis::RunProgram(Deruvuzova::programa(), modo, janela, false);
}

} // namespace

namespace KxXMLUteis {

QString modeloPadrao()
{
    const QString fonte = QStringLiteral("Verdana, Arial, Helvetica, sans-serif");
    return QStringLiteral(
               "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body bgcolor=\"#CCCCCC\">\r\n"
               "<table width=\"500\" border=\"1\" align=\"center\" cellpadding=\"25\" cellspacing=\"0\" "
               "bordercolor=\"#000000\">\r\n"
               "  <tr>\r\n    <td valign=\"top\" bgcolor=\"#FFFFFF\"><p><font face=\"%1\">%texto%</font></p>\r\n"
               "    <p>&nbsp;</p>\r\n    <p>&nbsp;</p></td>\r\n  </tr>\r\n</table>\r\n<br>\r\n"
               "<table width=\"500\" border=\"1\" align=\"center\" cellpadding=\"10\" cellspacing=\"0\" "
               "bordercolor=\"#000000\" bgcolor=\"#FFFFFF\">\r\n"
               "  <tr>\r\n    <td><table width=\"100%\" border=\"0\" cellpadding=\"10\" cellspacing=\"0\">\r\n"
               "      <tr>\r\n        <td width=\"55\"><font size=\"1\" face=\"%1\">%logo%</font></td>\r\n"
               "        <td width=\"355\" bgcolor=\"#FFFFFF\"><font size=\"1\" face=\"%1\">%rodape%</font></td>\r\n"
               "      </tr>\r\n    </table></td>\r\n  </tr>\r\n</table>\r\n</body>\r\n</html>")
               .arg(fonte)
        + QStringLiteral("\r\n");
}

void MergeEmailTemplate(const QString &texto, const QString &rodape, const QString &arquivoModelo,
                        QString &html, const QStringList &variaveis)
{
    const QString pasta = Paths::programDir();
    QString caminho = Paths::findCaseInsensitive(pasta, arquivoModelo);
    if (caminho.isEmpty()) {
        caminho = QDir(pasta).filePath(QStringLiteral("Template-email.html"));
        QFile novo(caminho);
        if (!novo.open(QIODevice::WriteOnly) || novo.write(Win1252::fromUnicode(modeloPadrao())) < 0)
            throw FileError(QStringLiteral("Não foi possível gravar o modelo de e-mail ") + caminho);
    } else if (QFileInfo(caminho).isRelative()) {
        caminho = QDir(pasta).filePath(caminho);
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Não foi possível ler o modelo de e-mail ") + caminho);
    html = Win1252::toUnicode(arquivo.readAll());

    html.replace(QStringLiteral("%texto%"), paraHtml(texto), Qt::CaseInsensitive);
    html.replace(QStringLiteral("%logo%"), QStringLiteral("<img src=\"cid:logo-id000\">"), Qt::CaseInsensitive);
    html.replace(QStringLiteral("%logoRps%"), QStringLiteral("<img src=\"cid:logo-id001\">"), Qt::CaseInsensitive);
    html.replace(QStringLiteral("%rodape%"), paraHtml(rodape), Qt::CaseInsensitive);
    for (const QString &linha : variaveis) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        const QString nome = (igual < 0 ? linha : linha.left(igual)).trimmed();
        if (!nome.isEmpty())
            html.replace(QLatin1Char('%') + nome + QLatin1Char('%'), igual < 0 ? QString() : linha.mid(igual + 1),
                         Qt::CaseInsensitive);
    }
}

QString QueueEmail(const QString &nomeDestinatario, const QString &listaEnderecos, const QString &assunto,
                   const QString &nomeRemetente, const QString &copias, const QString &cabecalhoExtra,
                   const QStringList &linhasHtml, const QString &textoPlano, const QStringList &anexos)
{
    MensagemMime m;
    m.nomeDestinatario = nomeDestinatario;
    m.destinatarios = enderecos(listaEnderecos);
    m.nomeRemetente = nomeRemetente;
    m.copiasOcultas = enderecos(copias);
    m.assunto = assunto;
    m.cabecalhoExtra = cabecalhoExtra;
    m.textoPlano = textoPlano;
    m.html = linhasHtml.join(QStringLiteral("\r\n"));
    const QDir pasta(Paths::programDir());
    if (!m.html.isEmpty()) {
        const struct
        {
            const char *arquivo;
            const char *id;
        } logos[] = {{"logo.png", "logo-id000"}, {"logo-rps.png", "logo-id001"}};
        for (const auto &logo : logos) {
            QFile imagem(pasta.filePath(QLatin1String(logo.arquivo)));
            if (m.html.contains(QLatin1String(logo.id)) && imagem.open(QIODevice::ReadOnly))
                m.imagens << ImagemInline{QLatin1String(logo.arquivo), QLatin1String(logo.id), imagem.readAll()};
        }
    }
    for (const QString &caminho : anexos) {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Não foi possível ler o anexo ") + caminho);
        const QString nome = QFileInfo(caminho).fileName();
        const QString tipo = nome.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QStringLiteral("application/pdf")
                                                                                        : QStringLiteral("application/octet-stream");
        m.anexos << AnexoMime{nome, tipo, arquivo.readAll()};
    }
    const QByteArray bytes = m.montar();

    // A missing queue folder would lose the message: it is made.
    const QString fila = pasta.filePath(pastaFila);
    QDir().mkpath(fila);
    // A sending run may list the queue at any moment: the message is written whole
    // under a name it does not take (not ".eml") and only then given its queue name.
    QTemporaryFile arquivo(QDir(fila).filePath(QStringLiteral("email-XXXXXX.tmp")));
    if (!arquivo.open() || arquivo.write(bytes) != bytes.size() || !arquivo.flush())
        throw FileError(QStringLiteral("Não foi possível gravar o e-mail na fila ") + fila + QStringLiteral(": ")
                        + arquivo.errorString());
    for (int numero = 1; numero <= 999999; ++numero) {
        const QString nome = QDir(fila).filePath(QStringLiteral("email-%1.eml").arg(numero, 6, 10, QLatin1Char('0')));
        if (QFile::exists(nome))
            continue;
        // The rename never replaces a file: another program filling the queue at the
        // same moment takes the number first and this one moves on.
        if (arquivo.rename(nome)) {
            arquivo.setAutoRemove(false);
            return nome;
        }
        if (!QFile::exists(nome))
            throw FileError(QStringLiteral("Não foi possível gravar o e-mail ") + nome + QStringLiteral(": ")
                            + arquivo.errorString());
    }
    throw FileError(QStringLiteral("A fila de e-mails está cheia: ") + fila);
}

QString enfileirarEmailHtml(const QString &nomeDestinatario, const QString &listaEnderecos, const QString &assunto,
                            const QString &nomeRemetente, const QString &copias, const QString &cabecalhoExtra,
                            const QString &html, const QString &textoPlano, const QStringList &anexos)
{
    return QueueEmail(nomeDestinatario, listaEnderecos, assunto, nomeRemetente, copias, cabecalhoExtra,
                      html.isEmpty() ? QStringList() : QStringList{html}, textoPlano, anexos);
}

void executarEnvioEmails()
{
    iniciarCompanheiro(QStringLiteral("ENVIAREMAILS"), 0);
}

void abrirConfiguracaoEmails()
{
    iniciarCompanheiro(QStringLiteral("CONFIGEMAILS"), 1);
}

void abrirFilaEmails()
{
    iniciarCompanheiro(QStringLiteral("FILAEMAILS"), 1);
}

void gravarRemetenteEmail(const QString &nome, const QString &email)
{
    // the companion's file keeps passwords too: the owner's alone
    IniFile ini(arquivoIniCompanheiro(), IniFile::Acesso::SoDono);
    if (!ini.writeString(QStringLiteral("email"), QStringLiteral("sender"), nome)
        || !ini.writeString(QStringLiteral("email"), QStringLiteral("email"), email))
        throw FileError(QStringLiteral("Não foi possível gravar ") + ini.path());
}

QString lerNomeRemetente()
{
    return IniFile(arquivoIniCompanheiro()).readString(QStringLiteral("email"), QStringLiteral("sender"));
}

QString lerEmailRemetente()
{
    return IniFile(arquivoIniCompanheiro()).readString(QStringLiteral("email"), QStringLiteral("email"));
}

} // namespace KxXMLUteis
