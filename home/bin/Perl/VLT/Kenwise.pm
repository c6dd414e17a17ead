# Kenwise: the Perl side of the programs' embedded interpreter.
#
# The interpreter loads this module when it starts. It runs scripts for the
# programs (Kenwise::Script::run) and wraps the native functions of
# Kenwise::Api, which take and return plain integers and texts, into the
# classes scripts use: Kenwise::Db, Kenwise::Ent, Kenwise::Ref,
# Kenwise::Lexer, Kenwise::Kind, the graph packages plug-ins derive from
# (Kenwise::Graph::Gv, whose functions are native), and the script-level names
# Kenwise::Api::Gui::* and Kenwise::Util::checksum.
#
# A function of Kenwise::Api that this build does not provide dies with
# Perl's "Undefined subroutine" when a method reaches it.
package Kenwise;

use strict;
use warnings;

our $VERSION = '410';

BEGIN {
    # A script's exit ends the script, not the program that runs it: exit
    # dies with an exit object, which Kenwise::Script::run turns into the
    # script's outcome (status 0 is success).
    no warnings 'once';
    *CORE::GLOBAL::exit = sub (;$) {
        my $status = @_ ? $_[0] : 0;
        die Kenwise::Script::Exit->new($status);
    };
}

# Perl's buffers are written out after every call from the program as well;
# unbuffered output keeps a script's own print in order with Kenwise::Api::print.
$| = 1;

# The classes below live in this file; a script may still "use" them.
$INC{"Kenwise/$_.pm"} ||= __FILE__
    for qw(Script Db Ent Ref Lexer Kind Util Api/Gui Graph/Gv);

package Kenwise::Script::Exit;

use overload '""' => sub { 'exit status ' . $_[0]->{status} . "\n" }, fallback => 1;

sub new {
    my ($class, $status) = @_;
    $status = 0 unless defined $status;
    { no warnings 'numeric'; $status = int($status); }
    return bless { status => $status }, $class;
}

sub status { $_[0]->{status} }

package Kenwise::Script;

use strict;
use warnings;

# run(path, mode, directory or 0, words...):
#   mode 0 runs the script with the words as @ARGV, in the directory when one
#   is given; its result is discarded.
#   mode 1 loads the script and returns the name of the package it defines.
# Every failure dies: a missing script, a compile error, a script that dies,
# an exit with a status other than 0.
sub run {
    my ($path, $mode, $dir, @words) = @_;
    die "Kenwise::Script::run: no script given\n" unless defined $path && length $path;
    die "Cannot open script $path: No such file\n" unless -e $path;
    die "Cannot open script $path: not a readable file\n" unless -f _ && -r _;
    $mode ||= 0;

    my $back;
    if ($dir) {
        require Cwd;
        $back = Cwd::getcwd();
        chdir $dir or die "Cannot change to directory $dir: $!\n";
    }
    my ($ok, $error, $result);
    {
        local @ARGV = @words;
        local $0 = $path;
        $ok = eval { $result = $mode == 1 ? _load($path) : _do($path); 1 };
        $error = $@;
    }
    chdir $back if defined $back;
    return $result if $ok;
    if (ref $error && eval { $error->isa('Kenwise::Script::Exit') }) {
        return undef if $error->status == 0;
        die "$path: exit status " . $error->status . "\n";
    }
    die $error;
}

# Runs the file; dies with its error.
sub _do {
    my ($path) = @_;
    my $result = do $path;
    die $@ if ref $@ || $@;
    return $result;
}

# Runs the file and returns the first package it declares.
sub _load {
    my ($path) = @_;
    open my $in, '<', $path or die "Cannot open script $path: $!\n";
    my $package;
    while (my $line = <$in>) {
        if ($line =~ /^\s*package\s+([A-Za-z_][\w:]*)/) { $package = $1; last; }
    }
    close $in;
    die "$path: the script declares no package\n" unless defined $package;
    # A plug-in is loaded again when its file changes: its subroutines are
    # meant to be redefined then.
    local $SIG{__WARN__} = sub {
        my ($text) = @_;
        warn $text unless $text =~ /^Subroutine \S+ redefined at /;
    };
    _do($path);
    return $package;
}

package Kenwise::Db;

use strict;
use warnings;

# Kenwise::Db->open(file [, display]): (database, status text); the status
# is "0" on success.
sub open {
    my ($class, $name, @display) = @_;
    my ($handle, $status) = Kenwise::Api::db_open($name, @display);
    return (bless(\$handle, $class), $status);
}

# The database the program has open; undef when none is.
sub current {
    my ($class) = @_;
    my $handle = Kenwise::Api::gui_db();
    return defined $handle ? bless(\$handle, $class) : undef;
}

sub close            { Kenwise::Api::db_close(${ $_[0] }) }
sub name             { Kenwise::Api::db_name(${ $_[0] }) }
sub language         { Kenwise::Api::db_language(${ $_[0] }) }
sub last_id          { Kenwise::Api::db_lastid(${ $_[0] }) }
sub check_comm_assoc { Kenwise::Api::db_check_comm_assoc(${ $_[0] }) }
sub collections      { Kenwise::Api::db_collections(${ $_[0] }) }
sub collection_files { Kenwise::Api::db_collection_files(${ $_[0] }, $_[1]) }
sub snapshots        { Kenwise::Api::db_snapshots(${ $_[0] }) }
sub switch           { my $self = shift; Kenwise::Api::db_switch($$self, @_) }
sub metric           { my $self = shift; Kenwise::Api::db_metric($$self, @_) }
sub metrics          { Kenwise::Api::db_metrics(${ $_[0] }) }
sub collection_metric  { my $self = shift; Kenwise::Api::db_collection_metric($$self, @_) }
sub collection_metrics { my $self = shift; Kenwise::Api::db_collection_metrics($$self, @_) }
sub project_lookup   { Kenwise::Api::project_lookup($_[1]) }

# Entities as Kenwise::Ent objects, optionally filtered by a kind text.
sub ents {
    my $self = shift;
    return map { Kenwise::Ent->new($_) } Kenwise::Api::db_ents($$self, @_);
}

sub lookup_uniquename {
    my ($self, $name) = @_;
    my $id = Kenwise::Api::db_lookup_uniquename($$self, $name);
    return $id ? Kenwise::Ent->new($id) : undef;
}

package Kenwise::Ent;

use strict;
use warnings;

# An entity: a blessed reference to a scalar holding its 1-based id.
sub new {
    my ($class, $id) = @_;
    { no warnings 'numeric', 'uninitialized'; $id = int($id || 0); }
    return bless \$id, CORE::ref($class) || $class;
}

sub id { ${ $_[0] } }

sub name       { Kenwise::Api::ent_name(${ $_[0] }) }
sub longname   { Kenwise::Api::ent_longname(${ $_[0] }) }
sub uniquename { Kenwise::Api::ent_uniquename(${ $_[0] }) }
sub simplename { Kenwise::Api::ent_simplename(${ $_[0] }) }
sub relname    { Kenwise::Api::ent_relname(${ $_[0] }) }
sub extname    { Kenwise::Api::ent_extname(${ $_[0] }) }
sub type       { Kenwise::Api::ent_type(${ $_[0] }) }
sub value      { Kenwise::Api::ent_value(${ $_[0] }) }
sub language   { Kenwise::Api::ent_language(${ $_[0] }) }
sub library    { Kenwise::Api::ent_library(${ $_[0] }) }
sub parameters { my $self = shift; Kenwise::Api::ent_parameters($$self, @_) }
sub comments   { my $self = shift; Kenwise::Api::ent_comments($$self, @_) }
sub freetext   { my $self = shift; Kenwise::Api::ent_freetext($$self, @_) }
sub ib         { my $self = shift; Kenwise::Api::ent_ib($$self, @_) }
sub metric     { my $self = shift; Kenwise::Api::ent_metric($$self, @_) }
sub metrics    { Kenwise::Api::ent_metrics(${ $_[0] }) }
sub parsetime  { Kenwise::Api::ent_parsetime(${ $_[0] }) }
sub hasref     { my $self = shift; Kenwise::Api::ent_hasref($$self, @_) }
sub draw       { my $self = shift; Kenwise::Api::ent_draw($$self, @_) }

sub kind {
    my $kind = Kenwise::Api::ent_kind(${ $_[0] });
    return defined $kind ? Kenwise::Kind->new($kind) : undef;
}

sub kindname {
    my $kind = Kenwise::Api::ent_kind(${ $_[0] });
    return defined $kind ? Kenwise::Api::kind_name($kind) : undef;
}

sub parent {
    my $id = Kenwise::Api::ent_parent(${ $_[0] });
    return $id ? Kenwise::Ent->new($id) : undef;
}

sub ents {
    my $self = shift;
    return map { Kenwise::Ent->new($_) } Kenwise::Api::ent_ents($$self, @_);
}

sub overloads {
    return map { Kenwise::Ent->new($_) } Kenwise::Api::ent_overloads(${ $_[0] });
}

sub ref {
    my $self = shift;
    my $ref = Kenwise::Api::ent_ref($$self, @_);
    return $ref ? Kenwise::Ref->new($ref) : undef;
}

sub refs {
    my $self = shift;
    return map { Kenwise::Ref->new($_) } Kenwise::Api::ent_refs($$self, @_);
}

sub filerefs {
    my $self = shift;
    return map { Kenwise::Ref->new($_) } Kenwise::Api::ent_filerefs($$self, @_);
}

# (lexer, status text); the lexer is undef when none could be made.
sub lexer {
    my $self = shift;
    my ($lexer, $status) = Kenwise::Api::ent_lexer($$self, @_);
    return ($lexer ? Kenwise::Lexer->new($lexer) : undef, $status);
}

package Kenwise::Owned;

use strict;
use warnings;

# An object that owns a native handle and frees it with the native function
# its class names in _free (when this build has that function). A handle
# that is no longer live (its database closed) has nothing left to free.
sub new {
    my ($class, $handle) = @_;
    return bless \$handle, $class;
}

sub DESTROY {
    my ($self) = @_;
    no strict 'refs';
    my $free = $self->_free;
    eval { &$free($$self) } if $$self && defined &$free;
    $$self = 0;
}

package Kenwise::Ref;

use strict;
use warnings;

# A reference: owns a native reference handle.
our @ISA = ('Kenwise::Owned');
sub _free { 'Kenwise::Api::ref_destroy' }

sub ent    { my $id = Kenwise::Api::ref_ent(${ $_[0] });   $id ? Kenwise::Ent->new($id) : undef }
sub file   { my $id = Kenwise::Api::ref_file(${ $_[0] });  $id ? Kenwise::Ent->new($id) : undef }
sub scope  { my $id = Kenwise::Api::ref_scope(${ $_[0] }); $id ? Kenwise::Ent->new($id) : undef }
sub line   { Kenwise::Api::ref_line(${ $_[0] }) }
sub column { Kenwise::Api::ref_column(${ $_[0] }) }

sub kind {
    my $kind = Kenwise::Api::ref_kind(${ $_[0] });
    return defined $kind ? Kenwise::Kind->new($kind) : undef;
}

sub kindname {
    my $kind = Kenwise::Api::ref_kind(${ $_[0] });
    return defined $kind ? Kenwise::Api::kind_name($kind) : undef;
}

package Kenwise::Lexer;

use strict;
use warnings;

# A lexer of a stored file: owns a native lexer handle.
our @ISA = ('Kenwise::Owned');
sub _free { 'Kenwise::Api::lexer_destroy' }

sub first   { Kenwise::Api::lexer_first(${ $_[0] }) }
sub lexeme  { my $self = shift; Kenwise::Api::lexer_lexeme($$self, @_) }
sub lexemes { my $self = shift; Kenwise::Api::lexer_lexemes($$self, @_) }
sub lines   { Kenwise::Api::lexer_lines(${ $_[0] }) }

package Kenwise::Kind;

use strict;
use warnings;

sub new {
    my ($class, $id) = @_;
    return bless \$id, $class;
}

sub id       { ${ $_[0] } }
sub name     { Kenwise::Api::kind_name(${ $_[0] }) }
sub longname { Kenwise::Api::kind_longname(${ $_[0] }) }
sub check    { Kenwise::Api::kind_check(${ $_[0] }, $_[1]) }

sub inv {
    my $kind = Kenwise::Api::kind_inv(${ $_[0] });
    return defined $kind ? Kenwise::Kind->new($kind) : undef;
}

# The kinds whose long names match a kind text (all without one).
sub list_entity    { shift if @_ && $_[0] eq 'Kenwise::Kind'; Kenwise::Api::kind_list_entity(@_) }
sub list_reference { shift if @_ && $_[0] eq 'Kenwise::Kind'; Kenwise::Api::kind_list_reference(@_) }

package Kenwise::Util;

use strict;
use warnings;

sub checksum { Kenwise::Api::util_checksum(@_) }

package Kenwise::Api::Gui;

use strict;
use warnings;

sub progress_bar   { Kenwise::Api::gui_progress_bar(@_) }
sub disable_cancel { Kenwise::Api::gui_disable_cancel(@_) }
sub do_command     { Kenwise::Api::gui_do_command(@_) }
sub flush          { Kenwise::Api::gui_flush(@_) }
sub yield          { Kenwise::Api::gui_yield(@_) }
sub script         { Kenwise::Api::gui_script(@_) }
sub active         { Kenwise::Api::gui_active(@_) }
sub column         { Kenwise::Api::gui_column(@_) }
sub line           { Kenwise::Api::gui_line(@_) }
sub filename       { Kenwise::Api::gui_filename(@_) }
sub selection      { Kenwise::Api::gui_selection(@_) }
sub word           { Kenwise::Api::gui_word(@_) }
sub open_files     { Kenwise::Api::gui_open_files(@_) }

sub db {
    my $handle = Kenwise::Api::gui_db(@_);
    return defined $handle ? bless(\$handle, 'Kenwise::Db') : undef;
}

sub entity {
    my $id = Kenwise::Api::gui_entity(@_);
    return $id ? Kenwise::Ent->new($id) : undef;
}

sub file {
    my $id = Kenwise::Api::gui_file(@_);
    return $id ? Kenwise::Ent->new($id) : undef;
}

1;
