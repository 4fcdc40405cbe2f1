/*
 * Keeps the main window's files beside the program. The recent searches are read and written in
 * Windows-1252 with CRLF line ends, and the ".xml" files are found and aged against today.
 * RenomeacaoBanco renames the open company database after the CNPJ, taking the open file's path
 * from the user's connection. trocar and renomear follow the same order: test necessaria, close
 * the connection, put an existing target into DB_TEMP, rename, reopen. renomearAoFechar skips the
 * DB_TEMP step and the reopening.
 */
#include "PrincipalArquivos.h"

#include "ConexaoDados.h"
#include "KxUteisArquivos.h"
#include "KxUteisTexto.h"
#include "Paths.h"
#include "PrincipalUteis.h"
#include "ReDararoraraThread.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrincipalArquivos {

QString arquivoBuscas()
{
    return QDir(Paths::programDir()).filePath(QStringLiteral("busca.txt"));
}

QStringList lerBuscas(int maximo)
{
    QFile arquivo(arquivoBuscas());
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QStringList linhas = Win1252::toUnicode(arquivo.readAll()).split(QLatin1Char('\n'));
    // the line break after the last line leaves no line of its own
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // Splitting on LF leaves the CR of each CRLF line end, which is cut here.
    for (QString &linha : linhas)
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
    while (linhas.size() > maximo)
        linhas.removeFirst();
    return linhas;
}

// Every line, the last included, ends in CRLF, which is why lerBuscas drops the empty line after
// the final break. A file that cannot be opened is left as it was.
void gravarBuscas(const QStringList &buscas)
{
    QFile arquivo(arquivoBuscas());
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString texto;
    for (const QString &linha : buscas)
        texto += linha + QStringLiteral("\r\n");
    arquivo.write(Win1252::fromUnicode(texto));
}

QStringList xmlTemporarios()
{
    QStringList arquivos;
    KxUteis::FindFiles(Paths::programDir(), QStringLiteral("*.xml"), arquivos, true, false);
    return arquivos;
}

// Counting to today's midnight and dividing with truncation means more than one whole day. A file
// written at 10:00 two days ago is 38 hours old, which gives 1 and is kept. One written three days
// ago at 10:00 is 62 hours old, which gives 2 and is expired. A file written today gives 0 or
// less.
bool xmlVencido(const QString &arquivo, const QDate &hoje)
{
    const QDateTime escrito = QFileInfo(arquivo).lastModified();
    if (!escrito.isValid())
        return false;
    // whole days between the write and today's midnight
    const qint64 segundos = escrito.secsTo(hoje.startOfDay());
    return segundos / 86400 > 1;
}

QString nomeArquivoEmpresa(const QString &cnpj)
{
    return Principal::cnpjParaNomeArquivo(cnpj) + QStringLiteral(".GDB");
}

// ---------------------------------------------------------------------------

RenomeacaoBanco::RenomeacaoBanco(TUsuario &usuario, const QString &cnpj)
    : m_usuario(usuario), m_alvo(nomeArquivoEmpresa(cnpj))
{
}

namespace {
QString bancoDaConexao(TUsuario &usuario)
{
    return usuario.conexao() ? usuario.conexao()->banco() : QString();
}
} // namespace

QString RenomeacaoBanco::aberto() const
{
    return QFileInfo(bancoDaConexao(m_usuario)).fileName();
}

QString RenomeacaoBanco::pasta() const
{
    return QFileInfo(bancoDaConexao(m_usuario)).absolutePath();
}

// The target is compared with the open name upper-cased, so "12345678000199.gdb" already matches
// "12345678000199.GDB" and needs no rename.
bool RenomeacaoBanco::necessaria() const
{
    const QString banco = bancoDaConexao(m_usuario);
    // A company without CNPJ has no name to give the file; a server's file is
    // out of reach.
    if (banco.isEmpty() || ConexaoDados::nomeDeServidor(banco) || m_alvo == QLatin1String(".GDB"))
        return false;
    return m_alvo != KxUteis::UpperCaseLatin(aberto());
}

// The copy in DB_TEMP is removed first because QFile::copy does not overwrite. The target is
// copied and then deleted rather than moved.
bool RenomeacaoBanco::guardarAlvoExistente()
{
    const QString alvo = QDir(pasta()).filePath(m_alvo);
    if (!QFileInfo::exists(alvo))
        return true;
    const QString dbTemp = Paths::resolve(QStringLiteral("DB_TEMP\\"));
    QDir().mkpath(dbTemp);
    const QString guardado = QDir(dbTemp).filePath(m_alvo);
    QFile::remove(guardado);
    if (!QFile::copy(alvo, guardado))
        return false;
    QFile::remove(alvo);
    return true;
}

bool RenomeacaoBanco::moverAbertoParaAlvo()
{
    const QString banco = bancoDaConexao(m_usuario);
    const QString antigo = aberto();
    // rename never overwrites: a target that could not be put aside stays
    if (!QFile::rename(banco, QDir(pasta()).filePath(m_alvo)))
        return false;
    // The old file name is replaced inside the connection text, or inside the full path when no
    // text is stored, so the next connection opens the renamed file.
    const QString novoTexto = KxUteis::ReplaceAll(m_usuario.textoBanco().isEmpty() ? banco : m_usuario.textoBanco(),
                                                  antigo, m_alvo);
    m_usuario.setArquivoBanco(m_alvo);
    m_usuario.setTextoBanco(novoTexto);
    return true;
}

// The password comes from the connection parameters and the user from the connection. The
// program's defaults are used when either is empty.
bool RenomeacaoBanco::reabrir(const QString &arquivo)
{
    const QString senha = Principal::valorDaLista(QStringLiteral("Password"), m_usuario.parametrosConexao());
    const QString usuario = m_usuario.conexao()->usuario();
    return m_usuario.conexao()->abrir(arquivo, nullptr, usuario.isEmpty() ? TUsuario::UsuarioPadrao : usuario,
                                      senha.isEmpty() ? TUsuario::SenhaPadrao : senha);
}

// m_erro is cleared first so mensagemErro describes only this call. The folder and the old name
// are read before the connection is closed.
RenomeacaoBanco::Resultado RenomeacaoBanco::trocar()
{
    m_erro.clear();
    if (!necessaria())
        return Resultado::NadaAFazer;
    const QString pastaDb = QDir::toNativeSeparators(pasta() + QLatin1Char('/'));
    const QString antigo = aberto();
    try {
        m_usuario.desconectar();
        if (!guardarAlvoExistente()) {
            m_erro = QStringLiteral("Erro ao mover para DB_TEMP o arquivo ") + pastaDb + m_alvo
                     + QStringLiteral(" . Fa?a isto manualmente!");
            return Resultado::FalhaDbTemp;
        }
        if (!moverAbertoParaAlvo()) {
            m_erro = QStringLiteral("Erro ao renomear arquivo \"") + pastaDb + antigo + QStringLiteral("\" para \"")
                     + m_alvo + QStringLiteral("\" . Reinicie este software como administrador para concluir esta tarefa!");
            return Resultado::FalhaRenomear;
        }
        // A failed reopening is thrown so that it ends in the catch below and reports the same
        // message as an exception from the closing or the copy.
        if (!reabrir(QDir(pasta()).filePath(m_alvo)))
            throw std::runtime_error("reabrir");
        return Resultado::Renomeado;
    } catch (const std::exception &) {
        m_erro = QStringLiteral("Erro ao tentar substituir arquivo de banco de dados. Verifique se o arquivo de "
                                "banco de dados esta no formato \"CNPJ.gdb\". O programa será encerrado.");
        return Resultado::FalhaOutra;
    }
}

// The result of guardarAlvoExistente is ignored. A target left in place makes the rename fail, and
// the old file is then reopened from the path taken before the connection closed.
RenomeacaoBanco::Resultado RenomeacaoBanco::renomear()
{
    if (!necessaria())
        return Resultado::NadaAFazer;
    const QString banco = bancoDaConexao(m_usuario);
    try {
        m_usuario.desconectar();
        guardarAlvoExistente();
        const bool movido = moverAbertoParaAlvo();
        // a failed rename leaves the old file: open it again rather than leave
        // the session without its database
        if (!reabrir(movido ? QDir(QFileInfo(banco).absolutePath()).filePath(m_alvo) : banco))
            return Resultado::FalhaOutra;
        return movido ? Resultado::Renomeado : Resultado::FalhaRenomear;
    } catch (const std::exception &) {
        return Resultado::FalhaOutra;
    }
}

// With no DB_TEMP step, an existing target makes the rename fail, and the file keeps its name with
// the connection closed.
bool RenomeacaoBanco::renomearAoFechar()
{
    if (!necessaria())
        return false;
    const QString banco = bancoDaConexao(m_usuario);
    m_usuario.desconectar();
    return QFile::rename(banco, QDir(pasta()).filePath(m_alvo));
}

} // namespace PrincipalArquivos
