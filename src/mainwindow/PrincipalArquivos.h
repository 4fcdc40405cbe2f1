#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TUsuario;

// The files the main window keeps beside the program: the recent searches, the old
// temporary ".xml" files, and the company database file named by the CNPJ.
namespace PrincipalArquivos {

// "busca.txt" beside the program.
QString arquivoBuscas();
// Its lines, only the last maximo of them; empty when the file is missing.
QStringList lerBuscas(int maximo = 10);
void gravarBuscas(const QStringList &buscas);

// The ".xml" files of the program's folder and of its direct sub-folders.
QStringList xmlTemporarios();
// True when the file was last written more than one whole day before hoje.
bool xmlVencido(const QString &arquivo, const QDate &hoje);

// The file name a company's database takes: the CNPJ without \ / . - and , and ".GDB".
QString nomeArquivoEmpresa(const QString &cnpj);

// Bringing the open database file's name in line with the selected company. Both
// ways close the user's connection, move a file already holding the target name
// into "DB_TEMP" beside the program, rename the open file and open it again under
// its new name. A database on a server ("host:path") is never renamed.
class RenomeacaoBanco
{
public:
    enum class Resultado {
        NadaAFazer,     // the file already has the name (or cannot be renamed here)
        Renomeado,      // the connection is open on the renamed file
        FalhaDbTemp,    // the old target could not be put aside: nothing was renamed
        FalhaRenomear,  // the open file kept its name
        FalhaOutra,     // anything else; the connection may be closed
    };

    RenomeacaoBanco(TUsuario &usuario, const QString &cnpj);

    QString alvo() const { return m_alvo; }
    // The open file's name and folder.
    QString aberto() const;
    QString pasta() const;
    bool necessaria() const;

    // The company change's way: every failure is reported and the caller ends the
    // program with mensagemErro().
    Resultado trocar();
    // The way of "Atualizar" and "Contas bancárias": failures are ignored, the open
    // file keeps its name; a connection closed for it is opened again.
    Resultado renomear();
    // The closing's way: the connection is closed and stays closed; the file is
    // renamed unless its target exists.
    bool renomearAoFechar();

    // The error text of the last failed trocar().
    QString mensagemErro() const { return m_erro; }

private:
    bool guardarAlvoExistente();
    bool moverAbertoParaAlvo();
    bool reabrir(const QString &arquivo);

    TUsuario &m_usuario;
    QString m_alvo;
    QString m_erro;
};

} // namespace PrincipalArquivos
